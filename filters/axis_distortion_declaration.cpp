/*
 * Declares the axis and two-axes distortions from one template: the same five parameters, with
 * float32 sliders and defaults taken from each dialog's start values, and the same per-point
 * mapping; only start values, name, summary, cell, label and dialog differ.
 */
#include "filters/axis_distortion_lanes.h"
#include "filters/declared_run.h"
#include "filters/filters.h"

// The keys amplitude, frequency and angle match the names declared below; the centre values are
// truncated to whole pixels.
AxisWaveParams AxisWaveParamsOf(const ParamValues& v) {
  return {int(v.at("centerx")), int(v.at("centery")), float(v.at("amplitude")), float(v.at("frequency")),
          float(v.at("angle"))};
}

namespace {

// The axis and the two-axes distortion: the same parameters, other start values.
template <bool kTwoAxes>
const auto kAxisWavePixels = [](const auto& source, const ParamValues& v, int maxX, int maxY) {
  // The mapping, frames included, is made once per run from the parameters and paired with the
  // source.
  const AxisWaveParams p = AxisWaveParamsOf(v);
  return AxisWavePixelsOf<SourceOf<decltype(source)>>{
      kTwoAxes ? MakeTwoAxesDistortionMapping(p, maxX, maxY) : MakeAxisDistortionMapping(p, maxX, maxY), source};
};

template <bool kTwoAxes>
FilterDeclaration AxisWaveDeclaration() {
  const float(&sliders)[3] = kTwoAxes ? kTwoAxesSliderStart : kAxisSliderStart;
  const auto start = kTwoAxes ? TwoAxesDistortionStart : AxisDistortionStart;
  FilterParam amplitude{"amplitude", "pixels of the largest shift; negative shifts the other way", false, -1e6, 1e6,
                        [start](int maxX, int maxY) { return double(start(maxX, maxY).amplitude); }};
  // With U 193 (a 1000 by 600 picture), the two-axes start is -96 + 0.6 * 193 = 19.8, which is 193
  // / 10 + 0.5.
  amplitude.defaultText = kTwoAxes ? "U / 10 (+ 0.5 for an odd U), U a third of the half diagonal, truncated"
                                   : "U / 4 (+ 0.5 for an odd U), U a third of the half diagonal, truncated";
  amplitude.float32 = true;
  // Slider 3 maps its position through this picture's U, so the same position gives a larger shift
  // on a larger picture.
  amplitude.slider = {3,
                      [](float position, int maxX, int maxY) {
                        return double(AxisAmplitude(AxisAmplitudeUnit(maxX, maxY), position));
                      },
                      {}, sliders[0]};
  // The frequency and angle defaults do not depend on the picture, so start is asked with a zero
  // size.
  FilterParam frequency{"frequency", "degrees of the wave per pixel of distance from the axis", false, 0, 1e4,
                        [start](int, int) { return double(start(0, 0).frequency); }};
  frequency.float32 = true;
  frequency.slider = {4, [](float position, int, int) { return double(AxisFrequency(position)); }, {}, sliders[1]};
  FilterParam angle{"angle", "direction of the axis in degrees (0: horizontal)", false, -1e6, 1e6,
                    [start](int, int) { return double(start(0, 0).angle); }};
  angle.float32 = true;
  angle.slider = {5, [](float position, int, int) { return double(AxisAngle(position)); }, {}, sliders[2]};
  FilterDeclaration filter{
      .name = {},
      .summary = {},
      .params = {CentreXParam(), CentreYParam(true), amplitude, frequency, angle},
      .run = RunOf(kAxisWavePixels<kTwoAxes>),
      .sources = SourcesOf(kAxisWavePixels<kTwoAxes>),
  };
  // kTwoAxes is fixed per instantiation, so only one branch applies, yet both must still compile.
  if (kTwoAxes) {
    filter.name = "two-axes-distortion";
    filter.summary = "the wave of axis-distortion across two perpendicular axes through the centre";
    filter.cell = 3;
    filter.label = "Doppelachsenverz.";
    filter.dialog = TwoAxesDistortionFilter;
  } else {
    filter.name = "axis-distortion";
    filter.summary = "shifts the picture across an axis through the centre by a sine wave of the distance from it";
    filter.cell = 2;
    filter.label = "Achsenverzerrung";
    filter.dialog = AxisDistortionFilter;
  }
  return filter;
}

}  // namespace

// A function-local static builds the declaration once, on the first call, and the reference stays
// valid for the program's life.
const FilterDeclaration& AxisDistortionDeclaration() {
  static const FilterDeclaration filter = AxisWaveDeclaration<false>();
  return filter;
}

const FilterDeclaration& TwoAxesDistortionDeclaration() {
  static const FilterDeclaration filter = AxisWaveDeclaration<true>();
  return filter;
}
