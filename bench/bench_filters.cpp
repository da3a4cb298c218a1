// Filter speed on a 4000x3000 picture: the full render of each filter (targets: swirl 0.4 s,
// mirror axis 0.25 s) and one preview pass at preview size 300 (target: 4 ms), headless.
#include <benchmark/benchmark.h>

#include "app/state.h"
#include "bench/bench_picture.h"
#include "document/planes.h"
#include "filters/mirror_axis.h"
#include "filters/preview.h"
#include "filters/render.h"
#include "filters/swirl_lanes.h"

namespace {
using bench::kMaxX, bench::kMaxY, bench::Picture, bench::FitPreview300;

SwirlMapping Swirl() {
  return MakeSwirlMapping(SwirlStart(kMaxX, kMaxY), kMaxX, kMaxY, SwirlRadialStep(kMaxX, kMaxY));
}
MirrorAxisMapping Mirror() { return MakeMirrorAxisMapping(MirrorAxisStart(kMaxX, kMaxY), kMaxX, kMaxY); }

// The preview square of size 300 as the program places it, with the picture fitted.
void BM_RenderSwirl(benchmark::State& state) {
  const PlanesView view = Picture().View();
  const SwirlMapping m = Swirl();
  for (auto _ : state) {
    RenderOutput out = RenderFull(kMaxX, kMaxY, SwirlPixels{m, view});
    benchmark::DoNotOptimize(out.pixmap->px.data());
  }
}
BENCHMARK(BM_RenderSwirl)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0);

// The same render reading the working picture's pixmap: one read per source pixel, not four.
void BM_RenderSwirlFromPixmap(benchmark::State& state) {
  const PixmapView view(bench::PicturePixmap());
  const SwirlMapping m = Swirl();
  for (auto _ : state) {
    RenderOutput out = RenderFull(kMaxX, kMaxY, SwirlPixelsOf<PixmapView>{m, view});
    benchmark::DoNotOptimize(out.pixmap->px.data());
  }
}
BENCHMARK(BM_RenderSwirlFromPixmap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0);

void BM_RenderMirrorAxis(benchmark::State& state) {
  const PlanesView view = Picture().View();
  const MirrorAxisMapping m = Mirror();
  for (auto _ : state) {
    RenderOutput out = RenderFull(kMaxX, kMaxY, [&](int x, int y) { return MirrorAxisColour(m, view, float(x), float(y)); });
    benchmark::DoNotOptimize(out.pixmap->px.data());
  }
}
BENCHMARK(BM_RenderMirrorAxis)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0);

void BM_PreviewSwirl(benchmark::State& state) {
  const PlanesView view = Picture().View();
  FitPreview300();
  const SwirlMapping m = Swirl();
  for (auto _ : state) PlotPreviewSources(SwirlPreviewSource{m}, view);
}
BENCHMARK(BM_PreviewSwirl)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PreviewMirrorAxis(benchmark::State& state) {
  const PlanesView view = Picture().View();
  FitPreview300();
  const MirrorAxisMapping m = Mirror();
  for (auto _ : state) PlotPreviewSources([&](float u, float v) { return MirrorAxisSource(m, u, v); }, view);
}
BENCHMARK(BM_PreviewMirrorAxis)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same pass with one point per call of the swirl's mapping instead of a column of them.
void BM_PreviewSwirlOnePointAtATime(benchmark::State& state) {
  const PlanesView view = Picture().View();
  FitPreview300();
  const SwirlMapping m = Swirl();
  for (auto _ : state) PlotPreviewSources([&](float u, float v) { return SwirlSource(m, u, v); }, view);
}
BENCHMARK(BM_PreviewSwirlOnePointAtATime)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Building the planes of a 4000x3000 picture, as every filter choice on a new result does.
void BM_PlanesFromPixmap(benchmark::State& state) {
  PixmapPtr p = NewPixmap(kMaxX + 1, kMaxY + 1, kRGB24);
  for (auto _ : state) {
    Planes planes = PlanesFromPixmap(p);
    benchmark::DoNotOptimize(planes.r.data());
  }
}
BENCHMARK(BM_PlanesFromPixmap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}  // namespace
