// The full-size render: every picture position (x, y) through a filter's pixel function into a
// new 32-bit result pixmap and new channel planes.
#pragma once

#include <cstdint>
#include <functional>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/big_buffer.h"
#include "filters/parallel.h"
#include "filters/planes.h"
#include "platform/platform.h"

enum class ReplacedPlanes {
  kAll,     // the pixel's four bytes go to new A, R, G, B planes
  kColour,  // new R, G, B planes; the alpha plane is kept (RenderOutput::planes.a stays empty)
  kNone,    // no planes at all, only the pixmap (lumora-batch)
};

struct RenderOptions {
  ReplacedPlanes planes = ReplacedPlanes::kAll;
  // 0: one worker per hardware thread. 1: the one-thread order, x = 0..MaxX outer, y inner, for
  // pixel functions whose result depends on the order of calls (random draws).
  int threads = 0;
  // Runs on the calling thread once per column x, in increasing x, after column x is complete.
  std::function<void(int x)> columnDone;
};

struct RenderOutput {
  PixmapPtr pixmap;  // kARGB32, (maxX + 1) x (maxY + 1); nullptr when that size is not allowed
  Planes planes;
};

// Progress step after column x of a render over columns 0..maxX: (x + 1) * 20 / maxX. A picture
// one pixel wide (maxX = 0) reports the full 20 at once.
inline int ProgressStep(int x, int maxX) { return maxX <= 0 ? 20 : (x + 1) * 20 / maxX; }

// A pixel function may also fill a whole column at once, pixel.Column(x, out) writing out[y] for
// y = 0..maxY, when it can share work between the pixels of a column; the result must equal
// calling pixel(x, y) for every y.
template <class PixelFn>
concept HasColumn = requires(const PixelFn& f, int x, uint32_t* out) { f.Column(x, out); };

// pixel(x, y) gives the ARGB of the result at integer (x, y); its bytes also go to the new planes
// at [x, y]. With threads != 1 it must be a pure function: the result is then bit-identical to
// the one-thread order, whatever the number of workers.
template <class PixelFn>
RenderOutput RenderFull(int maxX, int maxY, PixelFn&& pixel, const RenderOptions& options = {}) {
  RenderOutput out;
  out.pixmap = NewPixmap(maxX + 1, maxY + 1, kARGB32);
  if (!out.pixmap) return out;
  const int w = maxX + 1, h = maxY + 1;
  const bool colourPlanes = options.planes != ReplacedPlanes::kNone;
  const bool alphaPlane = options.planes == ReplacedPlanes::kAll;
  Planes& planes = out.planes;
  if (colourPlanes) {
    planes.maxX = maxX;
    planes.maxY = maxY;
    const size_t n = size_t(w) * size_t(h);
    if (alphaPlane) AssignHuge(planes.a, n);
    AssignHuge(planes.r, n);
    AssignHuge(planes.g, n);
    AssignHuge(planes.b, n);
  }
  auto column = [&](int x, uint32_t* argb) {
    if constexpr (HasColumn<std::remove_cvref_t<PixelFn>>)
      pixel.Column(x, argb);
    else
      for (int y = 0; y < h; ++y) argb[y] = pixel(x, y);
  };
  // Columns [x0, x1) from argb (one run of h values per column) into the planes and the pixmap.
  uint32_t* px = out.pixmap->px.data();
  auto store = [&](int x0, int x1, const uint32_t* argb) {
    if (colourPlanes)
      for (int x = x0; x < x1; ++x) {
        const uint32_t* c = argb + size_t(x - x0) * size_t(h);
        const size_t base = size_t(x) * size_t(h);
        for (int y = 0; y < h; ++y) {
          if (alphaPlane) planes.a[base + size_t(y)] = uint8_t(c[y] >> 24);
          planes.r[base + size_t(y)] = uint8_t(c[y] >> 16);
          planes.g[base + size_t(y)] = uint8_t(c[y] >> 8);
          planes.b[base + size_t(y)] = uint8_t(c[y]);
        }
      }
    for (int y = 0; y < h; ++y)
      for (int x = x0; x < x1; ++x) px[size_t(y) * size_t(w) + size_t(x)] = argb[size_t(x - x0) * size_t(h) + size_t(y)];
  };

  if (options.threads == 1) {
    std::vector<uint32_t> argb(static_cast<size_t>(h));
    for (int x = 0; x < w; ++x) {
      column(x, argb.data());
      store(x, x + 1, argb.data());
      if (options.columnDone) options.columnDone(x);
    }
    return out;
  }

  // Bands of columns, computed into a buffer and then copied row by row: the row-major pixmap
  // then gets whole cache lines and the column-major planes one sequential run per column.
  constexpr int kBand = 16;
  ForEachChunkInOrder(
      w, kBand, WorkerCount(options.threads),
      [&](int x0, int x1) {
        // One buffer per worker thread: a fresh allocation per band would fault in new pages
        // every time.
        thread_local std::vector<uint32_t> argb;
        argb.resize(size_t(kBand) * size_t(h));
        for (int x = x0; x < x1; ++x) column(x, argb.data() + size_t(x - x0) * size_t(h));
        store(x0, x1, argb.data());
      },
      [&](int x) {
        if (options.columnDone) options.columnDone(x);
      });
  return out;
}
