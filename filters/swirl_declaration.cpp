/*
 * Declares the swirl filter: it reads the centre, strength and falloff values, builds a mapping
 * with the picture's radial step, and sets how sliders 3 and 4 turn positions into values. The
 * declaration is built once, on the first call.
 */
#include "filters/declared_run.h"
#include "filters/filters.h"
#include "filters/swirl_lanes.h"

SwirlParams SwirlParamsOf(const ParamValues& v) {
  // The falloff is read as a whole number, and MakeSwirlMapping leaves wholeN true, so these
  // mappings take the whole-exponent path.
  return {int(v.at("centerx")), int(v.at("centery")), float(v.at("strength")), int(v.at("falloff"))};
}

namespace {

// The radial step is worked out from the picture size on every call; the dialog instead works it
// out once, in Entry.
const auto kSwirlPixels = [](const auto& source, const ParamValues& v, int maxX, int maxY) {
  return SwirlPixelsOf<SourceOf<decltype(source)>>{
      MakeSwirlMapping(SwirlParamsOf(v), maxX, maxY, SwirlRadialStep(maxX, maxY)), source};
};

}  // namespace

const FilterDeclaration& SwirlDeclaration() {
  static const FilterDeclaration filter = [] {
    const SwirlParams start = SwirlStart(0, 0);
    FilterParam strength{"strength", "degrees; the centre turns by twice this, negative turns the other way", false,
                         -100, 100, [start](int, int) { return double(start.strength); }};
    strength.float32 = true;
    // Positions 0..1 map to -100..100, held as float32, and the inverse maps back, so position 0.5
    // is strength 0.
    strength.slider = {3, [](float position, int, int) { return double(float(-100.0 + position * 200.0)); },
                       [](double v, int, int) { return (float(v) + 100.0f) / 200.0f; }};
    FilterParam falloff{"falloff", "exponent of the fall-off; larger swirls a smaller disc", true, 1, 51,
                        [start](int, int) { return double(start.falloff); }};
    // Positions 0..1 map to exponents 1..51, truncated: position 0.5 gives 26, and the inverse
    // gives 0.5 back for 26.
    falloff.slider = {4, [](float position, int, int) { return double(TruncToInt(1.0 + position * 50.0)); },
                      [](double v, int, int) { return float((v - 1.0) / 50.0); }};
    return FilterDeclaration{
        .name = "swirl",
        .summary = "turns the picture about the centre, most at the centre, nothing at half the diagonal",
        .params = {CentreXParam(), CentreYParam(true), strength, falloff},
        .run = RunOf(kSwirlPixels),
        .sources = SourcesOf(kSwirlPixels),
        .cell = 5,
        .label = "Wirbelverzerrung",
        .dialog = SwirlFilter,
    };
  }();
  return filter;
}
