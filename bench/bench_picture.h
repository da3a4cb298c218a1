// The picture every filter benchmark works on: 4000x3000 with some structure and partial alpha,
// built once, and the preview square of size 300 fitted to it.
#pragma once

#include <cstdint>

#include "app/state.h"
#include "filters/planes.h"
#include "filters/preview.h"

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
