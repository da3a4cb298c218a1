// Speed of the concentric, axis and two-axes distortion on a 4000x3000 picture: the full render at
// the dialogs' start values and one preview pass at preview size 300 (target: 4 ms) for every
// wave form, headless.
#include <benchmark/benchmark.h>

#include "app/state.h"
#include "bench/bench_picture.h"
#include "document/planes.h"
#include "filters/axis_distortion_lanes.h"
#include "filters/concentric_lanes.h"
#include "filters/preview.h"
#include "filters/render.h"

namespace {
using bench::kMaxX, bench::kMaxY, bench::Picture, bench::FitPreview300;

// Builds the mapping from the concentric dialog's start values for the wave form whose enum value
// is given.
ConcentricMapping Concentric(int wave) {
  return MakeConcentricMapping(ConcentricStart(kMaxX, kMaxY, ConcentricWave(wave)), kMaxX, kMaxY);
}
// Both dialogs produce one mapping type. twoAxes picks which start values and which builder are
// used, so the render and preview code below serve both.
AxisWaveMapping Axis(bool twoAxes) {
  return twoAxes ? MakeTwoAxesDistortionMapping(TwoAxesDistortionStart(kMaxX, kMaxY), kMaxX, kMaxY)
                 : MakeAxisDistortionMapping(AxisDistortionStart(kMaxX, kMaxY), kMaxX, kMaxY);
}

// Argument: 0 sine, 1 cosine, 2 tangent.
void BM_RenderConcentric(benchmark::State& state) {
  // The pixel source is built once, outside the loop, so each iteration times only RenderFull.
  const ConcentricPixels pixels{Concentric(int(state.range(0))), Picture().View()};
  for (auto _ : state) {
    // No RenderOptions are passed, so planes are never overwritten and nothing has to be restored
    // between iterations.
    RenderOutput out = RenderFull(kMaxX, kMaxY, pixels);
    benchmark::DoNotOptimize(out.pixmap->px.data());
  }
}
BENCHMARK(BM_RenderConcentric)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PreviewConcentric(benchmark::State& state) {
  const PlanesView view = Picture().View();
  // The preview square and the picture's fit are global program data; they have to be set before
  // the mapping is plotted.
  FitPreview300();
  const ConcentricMapping m = Concentric(int(state.range(0)));
  for (auto _ : state) PlotPreviewSources(ConcentricPreviewSource{m}, view);
}
BENCHMARK(BM_PreviewConcentric)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Argument: 0 one axis, 1 two axes.
void BM_RenderAxisDistortion(benchmark::State& state) {
  // Any nonzero argument selects the two-axes form; 0 selects one axis.
  const AxisWavePixels pixels{Axis(state.range(0) != 0), Picture().View()};
  for (auto _ : state) {
    RenderOutput out = RenderFull(kMaxX, kMaxY, pixels);
    benchmark::DoNotOptimize(out.pixmap->px.data());
  }
}
BENCHMARK(BM_RenderAxisDistortion)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PreviewAxisDistortion(benchmark::State& state) {
  const PlanesView view = Picture().View();
  FitPreview300();
  const AxisWaveMapping m = Axis(state.range(0) != 0);
  // Unlike the concentric preview, which leaves the alpha mode unset, this preview passes kOpaque
  // explicitly.
  for (auto _ : state) PlotPreviewSources(AxisWavePreviewSource{m}, view, PreviewAlpha::kOpaque);
}
BENCHMARK(BM_PreviewAxisDistortion)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}  // namespace
