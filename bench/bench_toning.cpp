// Partial toning on a 4000x3000 picture, each pattern at the dialog's start: the full render
// (target 100 ms) and one preview pass at preview size 300 (target 4 ms), headless.
#include <benchmark/benchmark.h>

#include "app/state.h"
#include "bench/bench_picture.h"
#include "document/planes.h"
#include "filters/colour_filter.h"
#include "filters/partial_toning_lanes.h"
#include "filters/preview.h"
#include "filters/render.h"

namespace {
using bench::kMaxX, bench::kMaxY, bench::Picture;

PartialToningColour Toning(ToningPattern pattern) {
  PartialToningParams p = PartialToningStart(kMaxX, kMaxY);
  p.pattern = pattern;
  p.angle = 30;
  return {MakeToningFrame(p)};
}

// As the apply renders it: the result pixmap, and new colour planes over the working ones.
void BM_RenderPartialToning(benchmark::State& state) {
  const PartialToningColour colour = Toning(ToningPattern(state.range(0)));
  bench::TimeApply(state, ReplacedPlanes::kColour, [&](const PlanesView& working, const RenderOptions& options) {
    return RenderFull(kMaxX, kMaxY, ColourPixels{colour, working}, options);
  });
}
BENCHMARK(BM_RenderPartialToning)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);

void BM_PreviewPartialToning(benchmark::State& state) {
  const PartialToningColour colour = Toning(ToningPattern(state.range(0)));
  const PlanesView view = Picture().View();
  bench::FitPreview300();
  for (auto _ : state) PlotPatternPreview(colour, view, PreviewAlpha::kZeroHides);
}
BENCHMARK(BM_PreviewPartialToning)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}  // namespace
