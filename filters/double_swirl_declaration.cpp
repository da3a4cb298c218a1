/*
 * Declares the double swirl's parameters, their start values and their sliders, and how batch runs
 * and source lookups get their pixels. The dividing column is not a parameter: DoubleSwirlParamsOf
 * always derives it from maxX. Only the two centre columns, the shared row, the strength and the
 * falloff come from the values.
 */
#include "filters/declared_run.h"
#include "filters/double_swirl_lanes.h"
#include "filters/filters.h"

// The dividing column is the picture's middle column, whatever the values.
DoubleSwirlParams DoubleSwirlParamsOf(const ParamValues& v, int maxX) {
  // The fields follow DoubleSwirlParams in order: centerX, centerY, leftX, rightX, strength,
  // falloff.
  return {maxX / 2,           int(v.at("centery")),    int(v.at("leftx")),
          int(v.at("rightx")), float(v.at("strength")), float(v.at("falloff"))};
}

namespace {

// RunOf and SourcesOf are both made from this one maker, so each builds the mapping the same way
// from the values and the picture size.
const auto kDoubleSwirlPixels = [](const auto& source, const ParamValues& v, int maxX, int maxY) {
  return DoubleSwirlPixelsOf<SourceOf<decltype(source)>>{MakeDoubleSwirlMapping(DoubleSwirlParamsOf(v, maxX), maxX, maxY),
                                                         source};
};

// Slider 1 sets both centres at the same distance from the dividing column.
SliderRule CentreSlider(bool right) {
  // Both centre parameters ride slider 1 and open at position 0.5. For maxX = 399 and position
  // 0.5, the value side gives leftx 99 and rightx 298.
  return {1,
          [right](float position, int maxX, int maxY) {
            DoubleSwirlParams p = DoubleSwirlStart(maxX, maxY);
            DoubleSwirlCentresFromSlider(p, position);
            return double(right ? p.rightX : p.leftX);
          },
          [right](double v, int maxX, int) {
            const int c = maxX / 2;
            // Inverse of the value side, with c the dividing column. For maxX = 399 and leftx =
            // 99, c = 199 and the position is (199 - 99) / 199, about 0.503.
            return float(Ratio(right ? v - c : c - v, c));
          },
          0.5f};
}

}  // namespace

const FilterDeclaration& DoubleSwirlDeclaration() {
  static const FilterDeclaration filter = [] {
    // Only strength and falloff are read from this, and they do not depend on the picture size, so
    // zero sizes are enough.
    const DoubleSwirlParams start = DoubleSwirlStart(0, 0);
    FilterParam leftx{"leftx", "x of the left swirl's centre in picture pixels", true, -1e6, 1e6,
                      [](int maxX, int maxY) { return double(DoubleSwirlStart(maxX, maxY).leftX); }};
    leftx.defaultText = "a quarter of the width, trunc(0.25 * (width - 1))";
    leftx.axis = ParamAxis::kX;
    leftx.slider = CentreSlider(false);
    FilterParam rightx{"rightx", "x of the right swirl's centre in picture pixels", true, -1e6, 1e6,
                       [](int maxX, int maxY) { return double(DoubleSwirlStart(maxX, maxY).rightX); }};
    rightx.defaultText = "three quarters of the width, trunc(0.75 * (width - 1))";
    rightx.axis = ParamAxis::kX;
    rightx.slider = CentreSlider(true);
    FilterParam centery = CentreYParam(true);
    centery.help = "y of both centres in picture pixels";
    FilterParam strength{"strength", "degrees; the left centre turns by twice this, the right one the other way",
                         false, -100, 100, [start](int, int) { return double(start.strength); }};
    strength.float32 = true;
    // Slider 3 maps position p to -100 + 200p, rounded to float like the float32 parameter. The
    // inverse puts the start strength 30 at 0.65.
    strength.slider = {3, [](float position, int, int) { return double(float(-100.0 + position * 200.0)); },
                       [](double v, int, int) { return (float(v) + 100.0f) / 200.0f; }};
    FilterParam falloff{"falloff", "exponent of the fall-off, need not be whole; larger swirls smaller discs", false,
                        1, 51, [start](int, int) { return double(start.falloff); }};
    falloff.float32 = true;
    // Slider 4 maps p to 1 + 50p, so the start falloff 10 sits at 0.18.
    falloff.slider = {4, [](float position, int, int) { return double(float(1.0 + position * 50.0)); },
                      [](double v, int, int) { return float((v - 1.0) / 50.0); }};
    return FilterDeclaration{
        .name = "double-swirl",
        .summary = "two opposite swirls side by side, one in each half of the picture",
        .params = {leftx, rightx, centery, strength, falloff},
        .run = RunOf(kDoubleSwirlPixels),
        .sources = SourcesOf(kDoubleSwirlPixels),
        .cell = 6,
        .label = "Doppelwirbelverz.",
        .dialog = DoubleSwirlFilter,
    };
  }();
  return filter;
}
