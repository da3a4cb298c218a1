// The picture every filter benchmark works on: 4000x3000 with some structure and partial alpha,
// built once, and the preview square of size 300 fitted to it.
#pragma once

#include <algorithm>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "app/state.h"
#include "document/planes.h"
#include "filters/preview.h"
#include "filters/render.h"

namespace bench {
inline constexpr int kMaxX = 3999, kMaxY = 2999;

inline const Planes& Picture() {
  static const Planes planes = [] {
    Planes p = Planes::Sized(kMaxX, kMaxY);
    for (int x = 0; x <= kMaxX; ++x)
      for (int y = 0; y <= kMaxY; ++y)
        p.Store(p.View().Index(x, y), uint32_t(0xC0 + (x ^ y) % 64) << 24 | uint32_t(x * 7) << 16 |
                                          uint32_t(y * 5) << 8 | uint32_t(x + y));
    return p;
  }();
  return planes;
}

// The same picture as a row-major pixmap, as lumora-batch and the program's applies read it.
inline const Pixmap& PicturePixmap() {
  static const PixmapPtr pixmap = [] {
    PixmapPtr p = NewPixmap(kMaxX + 1, kMaxY + 1, kARGB32);
    const PlanesView v = Picture().View();
    for (int y = 0; y <= kMaxY; ++y)
      for (int x = 0; x <= kMaxX; ++x) p->px[size_t(y) * (kMaxX + 1) + size_t(x)] = v.ARGB(x, y);
    return p;
  }();
  return *pixmap;
}

// Times render(options) as the program's apply runs it: a new result pixmap, and new planes
// written over the working planes (a copy of the picture). Between iterations, untimed, the
// working planes get their buffers and the picture's bytes back and the result is dropped.
template <class Render>
void TimeApply(benchmark::State& state, ReplacedPlanes kind, Render&& render) {
  Planes working = Picture();
  RenderOptions options;
  options.planes = kind;
  options.overwrite = &working;
  for (auto _ : state) {
    RenderOutput out = render(working.View(), options);
    benchmark::DoNotOptimize(out.pixmap->px.data());
    state.PauseTiming();
    for (auto plane : {&Planes::a, &Planes::r, &Planes::g, &Planes::b})
      if (!(out.planes.*plane).empty()) working.*plane = std::move(out.planes.*plane);
    for (auto plane : {&Planes::a, &Planes::r, &Planes::g, &Planes::b})
      std::copy((Picture().*plane).begin(), (Picture().*plane).end(), (working.*plane).begin());
    out = {};
    state.ResumeTiming();
  }
}

// Program data reset, the preview square at its size-300 place, the picture fitted into it.
inline void FitPreview300() {
  ResetProgramData();
  PreviewW = PreviewH = 300;
  PreviewLeft = 400 - 150;
  PreviewTop = 240 - 150;
  MaxX = kMaxX;
  MaxY = kMaxY;
  FitPreview();
}
}  // namespace bench
