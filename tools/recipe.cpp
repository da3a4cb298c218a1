/*
 * Turns command-line words or a recipe line into a Chain, checking each name=value against the
 * filter's declared parameters and storing it by kind: text kept as written, a choice as its
 * index, a colour packed, a number range-checked. SplitRecipe makes a line into words, and
 * ParseChain splits the words at "|" into an optional leading picture step and filter steps.
 * RunChain feeds each filter the previous result. Along the way, StepValues fills in start values
 * and rescales positions when the picture's size differs from the one the chain names, and the
 * recipe line of what ran is rebuilt as it goes.
 */
#include "tools/recipe.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace {

// "R,G,B" with three whole numbers 0..255, packed as R << 16 | G << 8 | B.
std::optional<double> ParseColour(const std::string& text) {
  int c[3];
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    // Each part takes one to three digits, so "0255" or an empty part fails and stoi cannot
    // overflow.
    if (end == at || end - at > 3) return std::nullopt;
    c[i] = std::stoi(text.substr(at, end - at));
    if (c[i] > 255) return std::nullopt;
    // The first two parts must be followed by a comma, and `at` then skips it. For "255,128,0",
    // `at` goes 0, 4, 8.
    if (i < 2 && (end >= text.size() || text[end] != ',')) return std::nullopt;
    at = end + 1;
    // The third part must end the text, so "1,2,3," fails.
    if (i == 2 && end != text.size()) return std::nullopt;
  }
  return PackedColour(c[0], c[1], c[2]);
}

// A whole number >= 1 for the picture step.
bool ParseSide(const std::string& text, int& side) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, side);
  // from_chars takes no blanks or '+', and ptr == end rejects trailing text such as "10px".
  return ec == std::errc() && ptr == end && side >= 1 && side <= kMaxPixmapSide;
}

ParseError ParsePictureStep(const std::vector<std::string>& words, Chain& chain) {
  chain.width = chain.height = 0;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    const size_t eq = w.find('=');
    const std::string name = w.substr(0, eq);
    int* side = name == "width" ? &chain.width : name == "height" ? &chain.height : nullptr;
    // Without '=', name is the whole word, so a bare "width" reaches here through eq == npos.
    if (eq == std::string::npos || !side)
      return "the picture step takes width=W height=H, not " + Shown(w);
    if (*side) return "parameter '" + name + "' given twice";
    if (!ParseSide(w.substr(eq + 1), *side))
      return "the picture's " + name + " must be a whole number 1 .. " + std::to_string(kMaxPixmapSide) +
             ", not " + Shown(w.substr(eq + 1));
  }
  if (!chain.width || !chain.height) return "the picture step needs both width=W and height=H";
  return std::nullopt;
}

// A number as --help describes it: an optional minus sign, digits, an optional fraction and an
// optional exponent ("-12", "0.5", "1.5e-06"). strtod would also take blanks, a plus sign, hex,
// "inf" and whatever follows a NUL byte.
std::optional<double> ParseNumber(const std::string& text) {
  size_t i = 0;
  const auto digits = [&] {
    const size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > from;
  };
  if (i < text.size() && text[i] == '-') ++i;
  if (!digits()) return std::nullopt;
  if (i < text.size() && text[i] == '.' && (++i, !digits())) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (!digits()) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // "1e999" passes the grammar above, but from_chars reports it out of range and it is rejected.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Scales a position chosen on a picture `from` pixels long to one `to` pixels long, keeping its
// place relative to the pixel centres.
double ScalePosition(double v, int from, int to) { return (v + 0.5) * to / from - 0.5; }

}  // namespace

std::string FormatNumber(double v) {
  std::ostringstream s;
  // Ten significant digits in the default float format: 0.1 prints "0.1" and 0.000001 prints
  // "1e-06".
  s << std::setprecision(10) << v;
  return s.str();
}

std::string FilterNames() {
  std::string names;
  for (const BatchFilter& f : BatchFilters()) names += (names.empty() ? "" : ", ") + f.name;
  return names;
}

ParseError ParseValues(const BatchFilter& f, const std::vector<std::string>& pairs, BatchValues& given) {
  for (const std::string& pair : pairs) {
    size_t eq = pair.find('=');
    // "=5" with an empty name is rejected along with words that lack '='.
    if (eq == std::string::npos || eq == 0)
      return "expected name=value, got " + Shown(pair);
    const std::string name = pair.substr(0, eq), text = pair.substr(eq + 1);
    const BatchParam* param = nullptr;
    for (const BatchParam& p : f.params)
      if (p.name == name) param = &p;
    if (!param) {
      std::string known;
      for (const BatchParam& p : f.params) known += (known.empty() ? "" : ", ") + p.name;
      return "unknown parameter " + Shown(name) + " for " + f.name + " (parameters: " + known + ")";
    }
    // Numbers and texts are kept apart, so a repeat is looked for in both.
    if (given.count(name) || given.texts.count(name)) return "parameter '" + name + "' given twice";
    std::optional<double> v;
    switch (param->kind) {
      case BatchParamKind::kText:
        given.texts[name] = text;
        continue;
      case BatchParamKind::kChoice:
        for (size_t i = 0; i < param->choices.size(); ++i)
          if (param->choices[i] == text) v = double(i);
        if (!v) {
          std::string words;
          for (const std::string& c : param->choices) words += (words.empty() ? "" : ", ") + c;
          return "parameter '" + name + "': " + Shown(text) + " is none of " + words;
        }
        break;
      case BatchParamKind::kColour:
        v = ParseColour(text);
        if (!v) return "parameter '" + name + "': " + Shown(text) + " is not a colour R,G,B with each 0 .. 255";
        break;
      case BatchParamKind::kNumber: {
        const std::optional<double> d = ParseNumber(text);
        if (!d) return "parameter '" + name + "': " + Shown(text) + " is not a number";
        // "2.0" counts as whole, and "2.5" does not.
        if (param->integer && *d != std::trunc(*d))
          return "parameter '" + name + "': " + Shown(text) + " is not a whole number";
        if (*d < param->min || *d > param->max)
          return "parameter '" + name + "' = " + text + " is out of range " + FormatNumber(param->min) +
                 " .. " + FormatNumber(param->max);
        v = d;
        break;
      }
    }
    // Every case that reaches here has set v or returned an error.
    given[name] = *v;
  }
  return std::nullopt;
}

ParseError ParseChain(const std::vector<std::string>& words, Chain& chain) {
  chain = {};
  std::vector<std::vector<std::string>> groups(1);
  for (const std::string& w : words) {
    if (w == "|")
      groups.emplace_back();
    else
      groups.back().push_back(w);
  }
  // The picture step is not counted: "picture width=8 height=8 | blur | sharpen" makes 3 groups
  // and 2 filters. The limit is checked before any step is parsed.
  const size_t filters = groups.size() - (groups[0].size() > 0 && groups[0][0] == "picture");
  if (filters > kMaxChainSteps)
    return "the chain holds " + std::to_string(filters) + " filters, more than the " +
           std::to_string(kMaxChainSteps) + " it runs; split it into shorter chains";
  for (size_t i = 0; i < groups.size(); ++i) {
    const std::vector<std::string>& g = groups[i];
    if (g.empty()) return std::string("a filter must stand before and after every '|'");
    if (g[0] == "picture") {
      if (i != 0) return std::string("the picture step can only come first");
      if (auto error = ParsePictureStep(g, chain)) return error;
      continue;
    }
    ChainStep step;
    step.filter = FindBatchFilter(g[0]);
    if (!step.filter) return "unknown filter " + Shown(g[0]) + " (filters: " + FilterNames() + ")";
    if (auto error = ParseValues(*step.filter, {g.begin() + 1, g.end()}, step.given)) return error;
    chain.steps.push_back(std::move(step));
  }
  // A recipe holding only the picture step is rejected here.
  if (chain.steps.empty()) return std::string("the recipe names no filter");
  return std::nullopt;
}

ParseError SplitRecipe(const std::string& text, std::vector<std::string>& words) {
  words.clear();
  std::string word;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a backslash takes the next character as it stands. A backslash at the very
      // end of the text is kept itself.
      if (c == '\\' && i + 1 < text.size()) {
        word += text[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == '"') {
      // A quote starts a word even when nothing follows it, so "" yields an empty word.
      quoted = inWord = true;
    } else if (std::isspace(static_cast<unsigned char>(c)) || c == '|') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      if (c == '|') words.emplace_back("|");
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) return std::string("a quoted value in the recipe is not closed");
  if (inWord) words.push_back(word);
  return std::nullopt;
}

ParseError ParseRecipe(const std::string& text, Chain& chain) {
  std::vector<std::string> words;
  if (auto error = SplitRecipe(text, words)) return error;
  if (words.empty()) return std::string("the recipe is empty");
  return ParseChain(words, chain);
}

BatchValues StepValues(const Chain& chain, const ChainStep& step, int width, int height, int maxX,
                       int maxY) {
  BatchValues values = step.given;
  for (const BatchParam& p : step.filter->params) {
    auto given = values.find(p.name);
    if (given == values.end()) {
      // A missing parameter gets its start value for the current input unless it was given as
      // text. A parameter without start stays absent.
      if (p.start && !values.texts.count(p.name)) values[p.name] = p.start(maxX, maxY);
      continue;
    }
    // Only positions that were given are scaled, and only when the chain names a size that
    // differs. Start values are already computed for the current input.
    const bool scaleX = p.axis == BatchAxis::kX && chain.width > 0 && chain.width != width;
    const bool scaleY = p.axis == BatchAxis::kY && chain.height > 0 && chain.height != height;
    if (!scaleX && !scaleY) continue;
    double v = scaleX ? ScalePosition(given->second, chain.width, width)
                      : ScalePosition(given->second, chain.height, height);
    // With chain width 100 and picture width 50, x = 99 scales to 49.25 and rounds to 49 before
    // clamping to the declared range.
    if (p.integer) v = std::floor(v + 0.5);
    given->second = std::clamp(v, p.min, p.max);
  }
  return values;
}

std::string PictureStep(int w, int h) {
  return "picture width=" + std::to_string(w) + " height=" + std::to_string(h);
}

PixmapPtr RunChain(const Chain& chain, const PixmapPtr& picture, std::string* recipe) {
  if (!picture) return nullptr;
  // The recipe starts with this picture's size, so replaying it on another size rescales the
  // positions.
  if (recipe) *recipe = PictureStep(picture->w, picture->h);
  // Each step reads the previous result as the window's planes hold it after that step: a
  // colour filter keeps the alpha plane and writes that same alpha into its result, so the
  // result pixmap is exactly the planes the next filter would read.
  PixmapPtr current = picture;
  for (const ChainStep& step : chain.steps) {
    const PixmapView view(*current);
    // Scaling compares against the original picture's size, while start values use the current
    // result's maxX and maxY.
    const BatchValues values = StepValues(chain, step, picture->w, picture->h, view.maxX, view.maxY);
    PixmapPtr next = step.filter->run(view, values);
    // One failing step ends the whole chain, and `recipe` keeps only the steps before it.
    if (!next) return nullptr;
    // The text is built from the values actually passed to the filter, start values and scaled
    // positions included.
    if (recipe) *recipe += " | " + StepText(*step.filter, values);
    current = std::move(next);
  }
  return current;
}
