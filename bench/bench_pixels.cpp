// Pixel manipulation and texture on a 4000x3000 picture: the full render of every type and every
// built-in texture (target 60 ms; sand 400 ms) and one preview pass at preview size 300 (4 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "app/state.h"
#include "bench/bench_picture.h"
#include "codec/picture_files.h"
#include "document/planes.h"
#include "filters/pixel_manipulation.h"
#include "filters/preview.h"
#include "filters/render.h"
#include "filters/texture.h"

namespace {
using bench::kMaxX, bench::kMaxY, bench::Picture, bench::FitPreview300;

// Builds the mapping for one manipulation type from that type's start slider values, over the
// whole picture: kMaxX and kMaxY are the last column and row, 3999 and 2999.
ManipulationMapping Mapping(ManipulationType type) {
  return {ManipulationOnSelection(type, ManipulationStartSliders(type), kMaxX, kMaxY), kMaxX, kMaxY};
}

void BM_RenderPixelManipulation(benchmark::State& state) {
  // The benchmark argument is the type's enum value; DenseRange(0, 3) runs values 0 to 3.
  const auto type = ManipulationType(state.range(0));
  const ManipulationMapping m = Mapping(type);
  // As applied: sand from the planes into fresh ones, the others from the pixmap over the planes.
  if (type == ManipulationType::kSand) {
    const PlanesView view = Picture().View();
    for (auto _ : state) {
      // No options are passed, so sand is timed as a render into a new pixmap and planes only; the
      // working planes are not overwritten, and there is nothing to restore between iterations.
      RenderOutput out = RenderFull(kMaxX, kMaxY, SandPixelsOf<PlanesView>{m, view, 1});
      benchmark::DoNotOptimize(out.pixmap->px.data());
    }
    return;
  }
  const PixmapView pixmap(bench::PicturePixmap());
  // With kAll, the render's planes replace all four working planes, and TimeApply restores them
  // untimed. The lambda ignores the working view because these types read the decoded pixmap.
  bench::TimeApply(state, ReplacedPlanes::kAll, [&](const PlanesView&, const RenderOptions& options) {
    // The lookup tables are built inside the timed lambda, so each iteration counts their
    // construction as well as the render.
    return RenderFull(kMaxX, kMaxY, ManipulatedPixelsOf{MakeManipulationTables(m), pixmap}, options);
  });
}
BENCHMARK(BM_RenderPixelManipulation)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PreviewPixelManipulation(benchmark::State& state) {
  const auto type = ManipulationType(state.range(0));
  const PlanesView view = Picture().View();
  FitPreview300();
  const ManipulationMapping m = Mapping(type);
  for (auto _ : state) {
    // The sand preview returns a value, which goes to DoNotOptimize so the pass cannot be dropped;
    // the other types plot for their effect only.
    if (type == ManipulationType::kSand)
      benchmark::DoNotOptimize(PlotSandPreview(m, view));
    else
      PlotManipulationPreview(m, view);
  }
}
BENCHMARK(BM_PreviewPixelManipulation)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The file name comes from n: 5 gives the relative path PSP-Textures/Nr.5.png.
TextureTexels BuiltIn(int n) { return TexelsOf(*LoadPixmap("PSP-Textures/Nr." + std::to_string(n) + ".png")); }

void BM_RenderTexture(benchmark::State& state) {
  const TextureTexels texels = BuiltIn(int(state.range(0)));
  // Only the colour planes are replaced. The textured pixels read the working planes, which
  // TimeApply resets to the picture's bytes, so every iteration starts from the same input.
  bench::TimeApply(state, ReplacedPlanes::kColour, [&](const PlanesView& working, const RenderOptions& options) {
    return RenderFull(kMaxX, kMaxY, MakeTexturedPixels(texels, TextureParams{}, working, kMaxX, kMaxY), options);
  });
}
// One run for each of the sixteen built-in textures, numbered 1 to 16.
BENCHMARK(BM_RenderTexture)->DenseRange(1, 16)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PreviewTexture(benchmark::State& state) {
  const TextureTexels texels = BuiltIn(int(state.range(0)));
  const PlanesView view = Picture().View();
  FitPreview300();
  for (auto _ : state) PlotTexturePreview(texels, TextureParams{}, view);
}
// The preview is timed for only three of the textures: numbers 1, 5 and 13.
BENCHMARK(BM_PreviewTexture)->Arg(1)->Arg(5)->Arg(13)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}  // namespace
