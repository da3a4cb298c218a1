/*
 * Builds filter parameters and turns parameter values back into recipe text. The maker functions
 * give each parameter kind its range, its start-value function and its slider arithmetic. The
 * lookups find a filter or a parameter by name with a linear scan. StartValues calls each start
 * function with the picture's MaxX and MaxY, so only the centre defaults depend on the picture's
 * size. StepText writes the values in declaration order, choosing among choice words, packed
 * colours, float32 text and exact doubles.
 */
#include "filters/declaration.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "filters/recipe_text.h"
#include "platform/platform.h"

namespace {

constexpr double kCentreLimit = 1e6;  // the centre may leave the picture, as Ctrl+drag allows

// The shortest decimal text that reads back to v as a float ("0.4", not "0.400000006").
std::string ShortestFloatText(float v) {
  char text[32];
  // Tries 1, 2, … significant digits until strtof reads the text back to v, and stops at 9
  // regardless. For 0.4f, "%.1g" gives "0.4", which reads back to the same float, so the loop ends
  // at one digit.
  for (int digits = 1;; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, double(v));
    if (digits >= 9 || std::strtof(text, nullptr) == v) return text;
  }
}

// The shortest text that reads back as the same double.
std::string ExactNumber(double v) {
  char text[40];
  // to_chars without a format writes the shortest text that round-trips the double; 40 characters
  // hold any double.
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

}  // namespace

double Ratio(double a, int b) { return b != 0 ? a / b : 0.0; }

const FilterParam* FilterDeclaration::Param(const std::string& name) const {
  for (const FilterParam& p : params)
    if (p.name == name) return &p;
  return nullptr;
}

const FilterDeclaration* FindDeclaredFilter(const std::string& name) {
  for (const FilterDeclaration& f : DeclaredFilters())
    if (f.name == name) return &f;
  return nullptr;
}

FilterParam ChoiceParam(std::string name, std::string help, std::vector<std::string> choices, int start) {
  // The range 0 .. count - 1 makes the value an index into choices; the start ignores the
  // picture's size.
  FilterParam p{std::move(name), std::move(help), true, 0, double(choices.size()) - 1,
                [start](int, int) { return double(start); }};
  p.kind = ParamKind::kChoice;
  p.choices = std::move(choices);
  return p;
}

FilterParam ColourParam(std::string name, std::string help, ParamRGB start) {
  // The range covers every packed colour: (255, 128, 0) packs to 16744448.
  FilterParam p{std::move(name), std::move(help), true, 0, 0xFFFFFF,
                [start](int, int) { return PackedColour(start.r, start.g, start.b); }};
  p.kind = ParamKind::kColour;
  return p;
}

FilterParam TextParam(std::string name, std::string help, std::string defaultText) {
  // There is no start function, so StartValues leaves a text out, and StepText writes it only when
  // it is present in texts.
  FilterParam p{std::move(name), std::move(help)};
  p.kind = ParamKind::kText;
  p.defaultText = std::move(defaultText);
  return p;
}

SliderRule PixelSlider(int slider, ParamAxis axis, bool inverted) {
  const auto side = [axis](int maxX, int maxY) { return axis == ParamAxis::kX ? maxX : maxY; };
  if (inverted)
    return {slider,
            [side](float position, int maxX, int maxY) {
              // Inverted: position 0.25 with MaxY 100 gives trunc(0.75 * 100) = 75, and the
              // position function maps 75 back to 1 - 75 / 100 = 0.25.
              return double(TruncToInt((1.0 - position) * side(maxX, maxY)));
            },
            [side](double v, int maxX, int maxY) { return float(1.0 - Ratio(v, side(maxX, maxY))); }};
  // float32 arithmetic: the slider value times an integer side.
  return {slider,
          [side](float position, int maxX, int maxY) {
            // Position 0.5f with MaxX 99 gives 0.5f * 99.0f = 49.5, truncated to 49.
            return double(TruncToInt(position * float(side(maxX, maxY))));
          },
          [side](double v, int maxX, int maxY) { return float(Ratio(v, side(maxX, maxY))); }};
}

SliderRule SliderItself(int slider) {
  return {slider, [](float position, int, int) { return double(position); },
          [](double v, int, int) { return float(v); }};
}

FilterParam SliderPositionParam(std::string name, std::string help, float start, int slider) {
  FilterParam p{std::move(name), std::move(help), false, 0, 1, [start](int, int) { return double(start); }};
  p.defaultText = ShortestFloatText(start);
  p.float32 = true;
  p.slider = SliderItself(slider);
  return p;
}

FilterParam CentreXParam() {
  FilterParam p{"centerx", "centre x in picture pixels", true, -kCentreLimit, kCentreLimit,
                [](int maxX, int) { return double(maxX / 2); }};
  p.defaultText = "the middle column, (width - 1) / 2";
  p.axis = ParamAxis::kX;
  p.slider = PixelSlider(1, ParamAxis::kX, false);
  p.slider.start = 0.5f;
  return p;
}

FilterParam CentreYParam(bool invertedY) {
  FilterParam p{"centery", "centre y in picture pixels", true, -kCentreLimit, kCentreLimit,
                [](int, int maxY) { return double(maxY / 2); }};
  p.defaultText = "the middle row, (height - 1) / 2";
  p.axis = ParamAxis::kY;
  p.slider = PixelSlider(2, ParamAxis::kY, invertedY);
  p.slider.start = 0.5f;
  return p;
}

ParamValues StartValues(const FilterDeclaration& filter, int maxX, int maxY) {
  ParamValues values;
  for (const FilterParam& p : filter.params)
    if (p.start) values[p.name] = p.start(maxX, maxY);
  return values;
}

std::string QuotedValue(const std::string& v) {
  // Any word without a blank, tab, newline, '|', '"' or '\' stays bare. The empty string gets
  // quotes so that it remains a word. For example, my"x becomes "my\"x".
  if (!v.empty() && v.find_first_of(" \t\n|\"\\") == std::string::npos) return v;
  std::string q = "\"";
  for (char c : v) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

std::string StepText(const FilterDeclaration& filter, const ParamValues& values, StepNumbers numbers) {
  std::string text = filter.name;
  for (const FilterParam& p : filter.params) {
    auto number = values.find(p.name);
    auto words = values.texts.find(p.name);
    if (p.kind == ParamKind::kText) {
      if (words != values.texts.end()) text += " " + p.name + "=" + QuotedValue(words->second);
      continue;
    }
    // A value that was not given is left out of the step.
    if (number == values.end()) continue;
    text += " " + p.name + "=";
    if (p.kind == ParamKind::kChoice) {
      // The stored index picks the word; vector::at throws for an index past the choices.
      text += p.choices.at(size_t(number->second));
    } else if (p.kind == ParamKind::kColour) {
      const ParamRGB c = ColourValue(values, p.name);
      text += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    } else if (numbers == StepNumbers::kDialog && p.float32) {
      text += RecipeFloat(float(number->second));
    } else {
      text += ExactNumber(number->second);
    }
  }
  return text;
}
