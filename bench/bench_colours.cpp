// Colour filters on a 4000x3000 picture: the full render (target 60 ms), one preview pass at
// preview size 300 (target 4 ms), and three colour pickers drawn in one frame (target 2 ms),
// headless.
#include <benchmark/benchmark.h>

#include "app/state.h"
#include "bench/bench_picture.h"
#include "controls/action.h"
#include "controls/color_picker.h"
#include "document/planes.h"
#include "filters/color_reduction.h"
#include "filters/colour_filter.h"
#include "filters/preview.h"
#include "filters/render.h"
#include "filters/rgb_permutation.h"

namespace {
using bench::kMaxX, bench::kMaxY, bench::Picture, bench::FitPreview300;

ColorReductionColour Reduction() { return MakeColorReductionColour(MakeColorReduction({52, 30, 17}, 0.5f)); }
RGBPermutationParams Permutation() {
  RGBPermutationParams p;
  p.weights = {{{0, 128, 255}, {255, 0, 128}, {128, 255, 0}}};
  p.invert = {1.0f, 0.0f, 0.3f};
  return p;
}

// What the apply step renders: the result pixmap, and new colour planes over the working ones.
template <class ColourFn>
void Render(benchmark::State& state, const ColourFn& colour) {
  bench::TimeApply(state, ReplacedPlanes::kColour, [&](const PlanesView& working, const RenderOptions& options) {
    return RenderFull(kMaxX, kMaxY, ColourPixels{colour, working}, options);
  });
}

void BM_RenderColorReduction(benchmark::State& state) { Render(state, Reduction()); }
BENCHMARK(BM_RenderColorReduction)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0);

void BM_RenderRGBPermutation(benchmark::State& state) { Render(state, MakeRGBPermutationColour(Permutation())); }
BENCHMARK(BM_RenderRGBPermutation)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0);

void BM_PreviewColorReduction(benchmark::State& state) {
  const PlanesView view = Picture().View();
  FitPreview300();
  for (auto _ : state) PlotColourPreview(Reduction(), view);
}
BENCHMARK(BM_PreviewColorReduction)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PreviewRGBPermutation(benchmark::State& state) {
  const PlanesView view = Picture().View();
  FitPreview300();
  for (auto _ : state) PlotColourPreview(MakeRGBPermutationPreviewColour(Permutation()), view);
}
BENCHMARK(BM_PreviewRGBPermutation)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The permutation dialog's three pickers, one of them with the hover box.
void BM_ThreePickers(benchmark::State& state) {
  std::array<TColorPicker, 3> pickers;
  pickers[0] = TColorPicker::build(565, 40, 200, 150);
  pickers[1] = pickers[0].copy(565, 220);
  pickers[2] = pickers[0].copy(565, 400);
  Action = TAction{};
  Action.X = 650;
  Action.Y = 300;
  for (auto _ : state)
    for (TColorPicker& p : pickers) benchmark::DoNotOptimize(p.show());
}
BENCHMARK(BM_ThreePickers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}  // namespace
// The render driver alone: the colour unchanged.
namespace {
void BM_RenderIdentity(benchmark::State& state) {
  Render(state, [](int, int, uint32_t c) { return c; });
}
BENCHMARK(BM_RenderIdentity)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0);
}  // namespace
