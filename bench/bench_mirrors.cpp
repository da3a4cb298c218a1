// Rotation mirror, double swirl and perspective on a 4000x3000 picture: the full render (as the
// dialog applies it, from the planes, and as lumora-batch renders it, from the decoded pixmap)
// and one preview pass at preview size 300 (target: 4 ms), headless.
#include <benchmark/benchmark.h>

#include "app/state.h"
#include "bench/bench_picture.h"
#include "document/planes.h"
#include "filters/double_swirl_lanes.h"
#include "filters/perspective.h"
#include "filters/preview.h"
#include "filters/render.h"
#include "filters/rotation_mirror_lanes.h"

namespace {
using bench::kMaxX, bench::kMaxY, bench::Picture, bench::FitPreview300;

// The picture also as a decoded pixmap, as lumora-batch reads it.
RotationMirrorMapping Rotation() {
  return MakeRotationMirrorMapping(RotationMirrorStart(kMaxX, kMaxY), kMaxX, kMaxY);
}
DoubleSwirlMapping DoubleSwirl(float falloff) {
  DoubleSwirlParams p = DoubleSwirlStart(kMaxX, kMaxY);
  p.falloff = falloff;
  return MakeDoubleSwirlMapping(p, kMaxX, kMaxY);
}
PerspectiveMapping Perspective() { return MakePerspectiveMapping({}, kMaxX, kMaxY); }

template <class PixelFn>
void Render(benchmark::State& state, int maxY, const PixelFn& pixels, bool byRows = false) {
  RenderOptions options;
  options.byRows = byRows;
  for (auto _ : state) {
    RenderOutput out = RenderFull(kMaxX, maxY, pixels, options);
    benchmark::DoNotOptimize(out.pixmap->px.data());
  }
}

void BM_RenderRotationMirror(benchmark::State& state) {
  Render(state, kMaxY, RotationMirrorPixels{Rotation(), Picture().View()});
}
BENCHMARK(BM_RenderRotationMirror)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0);

// The double swirl at its start (a whole exponent) and with an exponent that is not whole.
void BM_RenderDoubleSwirl(benchmark::State& state) {
  Render(state, kMaxY, DoubleSwirlPixels{DoubleSwirl(state.range(0) ? 10.37f : 10.0f), Picture().View()});
}
BENCHMARK(BM_RenderDoubleSwirl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0);

// The result band of the start values (about 1100 of 3000 rows), from the planes and from the
// decoded pixmap as lumora-batch reads it.
void BM_RenderPerspective(benchmark::State& state) {
  const PerspectiveMapping m = Perspective();
  const PerspectiveBand band = PerspectiveResultBand(m);
  Render(state, band.height - 1, PerspectivePixels{m, Picture().View(), band.firstRow}, true);
}
BENCHMARK(BM_RenderPerspective)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0);

void BM_RenderPerspectiveFromPixmap(benchmark::State& state) {
  const PerspectiveMapping m = Perspective();
  const PerspectiveBand band = PerspectiveResultBand(m);
  const PixmapView view(bench::PicturePixmap());
  RenderOptions options;
  options.planes = ReplacedPlanes::kNone;
  options.byRows = true;
  for (auto _ : state) {
    RenderOutput out = RenderFull(kMaxX, band.height - 1, PerspectivePixelsOf<PixmapView>{m, view, band.firstRow}, options);
    benchmark::DoNotOptimize(out.pixmap->px.data());
  }
}
BENCHMARK(BM_RenderPerspectiveFromPixmap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0);

void BM_PreviewRotationMirror(benchmark::State& state) {
  const PlanesView view = Picture().View();
  FitPreview300();
  const RotationMirrorMapping m = Rotation();
  for (auto _ : state) PlotPreviewSources(RotationMirrorPreviewSource{m}, view);
}
BENCHMARK(BM_PreviewRotationMirror)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PreviewDoubleSwirl(benchmark::State& state) {
  const PlanesView view = Picture().View();
  FitPreview300();
  const DoubleSwirlMapping m = DoubleSwirl(state.range(0) ? 10.37f : 10.0f);
  for (auto _ : state) PlotPreviewSources(DoubleSwirlPreviewSource{m}, view);
}
BENCHMARK(BM_PreviewDoubleSwirl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PreviewPerspective(benchmark::State& state) {
  const PlanesView view = Picture().View();
  FitPreview300();
  const PerspectiveMapping m = Perspective();
  for (auto _ : state) PlotPreview([&](float u, float v) { return PerspectiveColour(m, view, u, v); });
}
BENCHMARK(BM_PreviewPerspective)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}  // namespace
