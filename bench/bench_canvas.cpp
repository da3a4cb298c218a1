// One main-screen-like frame on the software canvas: a 12-megapixel photo shrunk into the view
// square, the 800x600 background with its transparent hole over it, twenty dock-sized images
// (half of them zoomed like dock cells) and ten lines of text. Target: at most 4 ms median.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "codec/picture_files.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

uint32_t Argb(int a, int r, int g, int b) {
  return (uint32_t(a) << 24) | (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255);
}

// Smooth gradients with fine detail, like a photo: nothing repeats at the pixel level.
PixmapPtr Photo(int w, int h) {
  PixmapPtr p = NewPixmap(w, h, kRGB24);
  uint32_t noise = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      noise = noise * 1103515245u + 12345u;
      int n = int((noise >> 24) & 31);
      p->px[size_t(y) * w + x] = Argb(255, 40 + x * 180 / w + n, 60 + y * 150 / h + n, 90 + n);
    }
  return p;
}

// Opaque panel with a soft-edged transparent hole where the view square is.
PixmapPtr Background() {
  PixmapPtr p = NewPixmap(kCanvasW, kCanvasH, kARGB32);
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x) {
      int dx = std::max({160 - x, x - 639, 0}), dy = std::max({24 - y, y - 503, 0});
      int edge = std::min(255, std::max(dx, dy) * 64);
      p->px[size_t(y) * kCanvasW + x] = Argb(edge, 70 + y / 8, 80 + x / 10, 100);
    }
  return p;
}

// A round icon with antialiased rim.
PixmapPtr Icon(int size, int hue) {
  PixmapPtr p = NewPixmap(size, size, kARGB32);
  double c = (size - 1) / 2.0, r = size / 2.0 - 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double d = std::hypot(x - c, y - c);
      int a = int(std::clamp((r - d) * 255.0, 0.0, 255.0));
      p->px[size_t(y) * size + x] = Argb(a, hue + x, 200 - y, 120);
    }
  return p;
}

struct Scene {
  ImagePtr photo, background;
  std::vector<ImagePtr> icons;
  FontPtr font;
};

void DrawFrame(const Scene& s) {
  Cls();
  SetDrawScale(0.12f, 0.12f);
  DrawImage(s.photo, 160, 84);
  SetDrawScale(1, 1);
  DrawImage(s.background, 0, 0);
  for (size_t i = 0; i < s.icons.size(); ++i) {
    float zoom = i % 2 ? 1.0f : 0.6f + 0.04f * float(i);
    SetDrawScale(zoom, zoom);
    DrawImage(s.icons[i], 40.0f + 36.0f * float(i), i < 10 ? 580.0f : 300.0f);
  }
  SetDrawScale(1, 1);
  SetColor(0, 0, 0);
  for (int line = 0; line < 10; ++line)
    DrawTextAt("Klicken Sie auf die Vorschau, um das Zentrum zu setzen.", 200, 40.0f + 15.0f * line);
  SetColor(255, 255, 255);
}

void BM_MainScreenFrame(benchmark::State& state) {
  ResetPlatform();
  SetBlend(kBlendAlpha);
  Scene s;
  s.photo = LoadDrawImage(Photo(4000, 3000));
  s.background = LoadDrawImage(Background());
  for (int i = 0; i < 20; ++i) {
    s.icons.push_back(LoadDrawImage(Icon(64, 10 * i)));
    CentreImageHandle(s.icons.back());
  }
  s.font = LoadTextFont("images/fontin.ttf", 12, 4);
  if (!s.photo || !s.background || !s.font) {
    state.SkipWithError("could not build the scene");
    return;
  }
  SetTextFont(s.font);
  DrawFrame(s);  // builds the reduced copies and the glyph cache once, as the first real frame does
  for (auto _ : state) {
    DrawFrame(s);
    benchmark::DoNotOptimize(CanvasPixels()[kCanvasW * 300 + 400]);
  }
}
BENCHMARK(BM_MainScreenFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The photo alone, shrunk: the cost the main view pays every frame.
void BM_ShrunkPhoto(benchmark::State& state) {
  ResetPlatform();
  ImagePtr photo = LoadDrawImage(Photo(4000, 3000));
  SetDrawScale(0.12f, 0.12f);
  DrawImage(photo, 160, 84);
  for (auto _ : state) {
    DrawImage(photo, 160, 84);
    benchmark::DoNotOptimize(CanvasPixels()[kCanvasW * 300 + 400]);
  }
}
BENCHMARK(BM_ShrunkPhoto)->Unit(benchmark::kMillisecond);

// The first shrunk draw of a new 12-megapixel result: builds its reduced copies.
void BM_FirstShrunkDraw(benchmark::State& state) {
  ResetPlatform();
  PixmapPtr pixels = Photo(4000, 3000);
  SetDrawScale(0.12f, 0.12f);
  for (auto _ : state) {
    ImagePtr photo = LoadDrawImage(pixels);
    DrawImage(photo, 160, 84);
    benchmark::DoNotOptimize(CanvasPixels()[kCanvasW * 300 + 400]);
  }
}
BENCHMARK(BM_FirstShrunkDraw)->Unit(benchmark::kMillisecond);

// A filter preview pass: 300x300 plotted pixels.
void BM_PreviewPlots(benchmark::State& state) {
  ResetPlatform();
  for (auto _ : state) {
    for (int x = 0; x < 300; ++x)
      for (int y = 0; y < 300; ++y) PlotARGB(250 + x, 150 + y, Argb(200 + (x & 31), x, y, x ^ y));
    benchmark::DoNotOptimize(CanvasPixels()[kCanvasW * 300 + 400]);
  }
}
BENCHMARK(BM_PreviewPlots)->Unit(benchmark::kMillisecond);

}  // namespace
