/*
 * Reads the filter's named values into PartialToningParams and declares the partial-toning filter:
 * its parameters with their defaults, help and slider rules, and how a render and a row pass are
 * built. Every path goes from the values through PartialToningParamsOf and MakeToningFrame, so the
 * render and the rows read the values in the same way. The default closures call
 * PartialToningStart, so each declared default is the value the dialog's sliders open at.
 */
#include "filters/declared_run.h"
#include "filters/filters.h"
#include "filters/partial_toning_lanes.h"

PartialToningParams PartialToningParamsOf(const ParamValues& v) {
  PartialToningParams p;
  // The pattern is stored as a number. The choice list below gives bands, checks, rings, sectors
  // in enum order, so index and enumerator agree.
  p.pattern = ToningPattern(int(v.at("pattern")));
  const ParamRGB l = ColourValue(v, "left"), r = ColourValue(v, "right");
  p.leftColour = {l.r, l.g, l.b};
  p.rightColour = {r.r, r.g, r.b};
  p.leftStrength = float(v.at("left-strength"));
  p.rightStrength = float(v.at("right-strength"));
  // The centre is truncated to whole pixels. The declaration lets it range over -1e6 .. 1e6, so it
  // may lie outside the picture.
  p.centerX = int(v.at("centerx"));
  p.centerY = int(v.at("centery"));
  p.angle = float(v.at("angle"));
  p.sizeValue = float(v.at("size"));
  return p;
}

namespace {

// A new frame is built on each call, so every run or row pass works out its trigonometry and tones
// once, up front.
PartialToningColour PartialToningOf(const ParamValues& v) { return {MakeToningFrame(PartialToningParamsOf(v))}; }

std::vector<FilterParam> PartialToningParamList() {
  FilterParam cx{"centerx", "centre x in picture pixels", true, -1e6, 1e6,
                 [](int maxX, int maxY) { return double(PartialToningStart(maxX, maxY).centerX); }};
  cx.defaultText = "trunc(0.45 * (width - 1))";
  cx.axis = ParamAxis::kX;
  cx.slider = PixelSlider(1, ParamAxis::kX, false);
  cx.slider.start = kToningSliderStart[1];
  FilterParam cy{"centery", "centre y in picture pixels", true, -1e6, 1e6,
                 [](int maxX, int maxY) { return double(PartialToningStart(maxX, maxY).centerY); }};
  // The text reads 0.55 because ToningCenterY measures from the slider's top: 1 - 0.45.
  cy.defaultText = "trunc(0.55 * (height - 1))";
  cy.axis = ParamAxis::kY;
  cy.slider = PixelSlider(2, ParamAxis::kY, true);
  cy.slider.start = kToningSliderStart[2];
  // Only fields that do not depend on the picture size are taken from this start (the strengths,
  // angle, size and colours), so 0, 0 is enough.
  const PartialToningParams start = PartialToningStart(0, 0);
  auto number = [](std::string name, std::string help, double min, double max, float value, SliderRule slider) {
    // The default ignores the picture and returns the start value held as a float.
    FilterParam p{std::move(name), std::move(help), false, min, max, [value](int, int) { return double(value); }};
    p.float32 = true;
    p.slider = std::move(slider);
    return p;
  };
  // A strength -1 .. 1 on its slider, opening at `position`.
  auto strength = [](int slider, float position) {
    // The two rules are inverses. Position 0.4 gives 2 * 0.4 - 1, about -0.2, and -0.2 gives (-0.2
    // + 1) / 2, which is 0.4 again. The right slider's 0.8 opens at 0.6.
    return SliderRule{slider, [](float s, int, int) { return double(ToningStrength(s)); },
                      [](double v, int, int) { return float((v + 1) / 2); }, position};
  };
  // Position s is 180 * s degrees, and a value v goes back to v / 180.
  const SliderRule angle{3, [](float s, int, int) { return double(180 * s); },
                         [](double v, int, int) { return float(v / 180); }};
  // The size help's sector counts come from 360 / ToningSectorWidth: 360 / 180 is 2 at size 0 and
  // 360 / 3 is 120 at size 1.
  return {ChoiceParam("pattern", "the pattern of the two colours", {"bands", "checks", "rings", "sectors"},
                      int(ToningPattern::kRings)),
          ColourParam("left", "colour acting where the pattern weight is high",
                      {start.leftColour[0], start.leftColour[1], start.leftColour[2]}),
          ColourParam("right", "colour acting where the pattern weight is low",
                      {start.rightColour[0], start.rightColour[1], start.rightColour[2]}),
          number("left-strength",
                 "strength of the left colour (negative: adds the colour, lighter; positive: subtracts "
                 "its complement, darker; 0: none)",
                 -1, 1, start.leftStrength, strength(0, kToningSliderStart[0])),
          number("right-strength", "strength of the right colour, as left-strength", -1, 1, start.rightStrength,
                 strength(5, kToningSliderStart[5])),
          cx, cy,
          number("angle", "direction of bands, checks and sectors in degrees (rings have none)", 0, 180,
                 start.angle, angle),
          number("size",
                 "pattern-size slider, 0 .. 1: 0.01 + 30 * size^2 degrees of the cosine per pixel; sectors: "
                 "from 2 (0) to 120 (1) sectors",
                 0, 1, start.sizeValue, SliderItself(4))};
}

}  // namespace

const FilterDeclaration& PartialToningDeclaration() {
  // The declaration is a function-local static, built on the first call and shared by every later
  // one.
  static const FilterDeclaration filter{
      .name = "partial-toning",
      .summary = "tones the picture with two colours in bands, checks, rings or sectors",
      .params = PartialToningParamList(),
      .run = [](const PixmapView& picture, const ParamValues& v) { return RenderColours(picture, PartialToningOf(v)); },
      .rows = [](const ParamValues& v) { return ColourRows(PartialToningOf(v)); },
      .cell = 10,
      .label = "Partialtönung",
      .dialog = PartialToningFilter,
  };
  return filter;
}
