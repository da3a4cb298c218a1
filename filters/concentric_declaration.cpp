/*
 * Declares the concentric filter. Named parameter values become ConcentricParams, then a mapping,
 * then a pixel source over any picture source. Amplitude and frequency fall back to the chosen
 * wave's start values when they are absent.
 */
#include "filters/concentric_lanes.h"
#include "filters/declared_run.h"
#include "filters/filters.h"

// Amplitude and frequency left out: the wave's start values for the picture.
ConcentricParams ConcentricParamsOf(const ParamValues& v, int maxX, int maxY) {
  // Starting from ConcentricStart fills amplitude and frequency with the wave's values for this
  // picture, so only what the values name is overwritten.
  ConcentricParams p = ConcentricStart(maxX, maxY, ConcentricWave(int(v.at("wave"))));
  p.centerX = int(v.at("centerx"));
  p.centerY = int(v.at("centery"));
  if (v.count("amplitude")) p.amplitude = float(v.at("amplitude"));
  if (v.count("frequency")) p.frequency = float(v.at("frequency"));
  return p;
}

namespace {

// One generic lambda feeds both the run and the sources entries, so the full render and the source
// map are built from the same mapping.
const auto kConcentricPixels = [](const auto& source, const ParamValues& v, int maxX, int maxY) {
  return ConcentricPixelsOf<SourceOf<decltype(source)>>{
      MakeConcentricMapping(ConcentricParamsOf(v, maxX, maxY), maxX, maxY), source};
};

}  // namespace

const FilterDeclaration& ConcentricDeclaration() {
  static const FilterDeclaration filter = [] {
    // Amplitude and frequency follow their sliders through the wave's own formula: the dialog
    // works them out from the slider positions and the chosen wave.
    FilterParam amplitude{"amplitude", "pixels of the largest push in or out", false, -1e6, 1e6};
    // This default is text only. The actual defaults come from ConcentricParamsOf and depend on
    // the picture size; for example, the 0.6 q is q / 4 plus twice the 0.3 slider start.
    amplitude.defaultText = "0.3 q (sine, cosine), q / 4 + 0.6 q (tangent); q = an eighth of the half diagonal";
    amplitude.float32 = true;
    FilterParam frequency{"frequency", "degrees of the wave per pixel of distance from the centre", false, 0, 1e4};
    frequency.defaultText = "40 (8.485281 / q)^2 (sine, cosine), 8 (8.485281 / q) (tangent), the quotient within 0.1..1";
    frequency.float32 = true;
    return FilterDeclaration{
        .name = "concentric",
        .summary = "ripples the picture in rings about the centre: each point is taken from its own ray, a wave "
                   "farther out",
        .params = {CentreXParam(), CentreYParam(true), ChoiceParam("wave", "form of the wave", {"sine", "cosine", "tangent"}, 0),
                   amplitude, frequency},
        .run = RunOf(kConcentricPixels),
        .sources = SourcesOf(kConcentricPixels),
        .cell = 4,
        .label = "Kreisverzerrung",
        .dialog = ConcentricFilter,
    };
  }();
  return filter;
}
