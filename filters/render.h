// The full-size render: every picture position (x, y) through a filter's pixel function into a
// new 32-bit result pixmap and new channel planes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <thread>
#include <type_traits>
#include <vector>

#include "document/planes.h"
#include "filters/fast_hooks.h"
#include "platform/large_buffers.h"
#include "platform/columns_rows.h"
#include "platform/parallel.h"
#include "platform/platform.h"

enum class ReplacedPlanes {
  kAll,     // the pixel's four bytes go to new A, R, G, B planes
  kColour,  // new R, G, B planes; the alpha plane is kept (RenderOutput::planes.a stays empty)
  kNone,    // no planes at all, only the pixmap (lumora-batch)
};

struct RenderOptions {
  ReplacedPlanes planes = ReplacedPlanes::kAll;
  // 0: one worker per hardware thread. 1: the one-thread order, x = 0..MaxX outer, y inner (rows
  // outer with byRows), for pixel functions whose result depends on the order of calls.
  int threads = 0;
  // Runs on the calling thread once per column x, in increasing x, after column x is complete.
  std::function<void(int x)> columnDone;
  // Walk by rows instead: rowDone(y) runs on the calling thread once per row y, in increasing y,
  // after row y is complete (columnDone is then not called).
  bool byRows = false;
  std::function<void(int y)> rowDone = {};
  // Planes whose buffers the new planes may take when they have the result's size, written over
  // instead of fresh memory (which the system must clear page by page first). Only for a render
  // that never reads them, or reads each column only before that column is written.
  Planes* overwrite = nullptr;
};

struct RenderOutput {
  PixmapPtr pixmap;  // kARGB32, (maxX + 1) x (maxY + 1); nullptr when that size is not allowed
  Planes planes;
};

// Progress step after column x of a render over columns 0..maxX: (x + 1) * 20 / maxX. A picture
// one pixel wide (maxX = 0) reports the full 20 at once.
inline int ProgressStep(int x, int maxX) { return maxX <= 0 ? 20 : (x + 1) * 20 / maxX; }
// Progress step after row y of a render by rows over `height` rows: 20 * (y + 1) / height.
inline int RowProgressStep(int y, int height) { return height <= 0 ? 20 : (y + 1) * 20 / height; }

// The columns x < s - x of a picture maxX + 1 wide whose partner s - x lies in it: [begin, end).
// Their partners, the columns (s - end, s - begin], are filled with them.
struct ColumnPairs {
  int begin = 0, end = 0;
  int64_t sum = -1;
  ColumnPairs() = default;
  ColumnPairs(int64_t s, int maxX) : sum(s) {
    if (s < 0) return;
    begin = int(std::max<int64_t>(0, s - maxX));
    end = int(std::max<int64_t>(begin, std::min<int64_t>((s + 1) / 2, int64_t(maxX) + 1)));
  }
  int Partner(int x) const { return int(sum - x); }
  // The partners of [begin, end): filled by the band that holds their first column.
  int PartnersBegin() const { return Partner(end - 1); }
  int PartnersEnd() const { return Partner(begin) + 1; }
};

namespace render_walks {
// The result pixmap and planes being filled, and how a run of computed pixels goes into them.
struct Target {
  RenderOutput out;
  int w = 0, h = 0;
  bool colourPlanes = false, alphaPlane = false;

  // Allocates the pixmap and the planes the options ask for; out.pixmap stays empty for a size
  // that is not allowed.
  Target(int maxX, int maxY, const RenderOptions& options) : w(maxX + 1), h(maxY + 1) {
    out.pixmap = NewPixmapToFill(w, h, kARGB32);
    if (!out.pixmap) return;
    colourPlanes = options.planes != ReplacedPlanes::kNone;
    alphaPlane = options.planes == ReplacedPlanes::kAll;
    if (!colourPlanes) return;
    Planes& planes = out.planes;
    planes.maxX = maxX;
    planes.maxY = maxY;
    const size_t n = size_t(w) * size_t(h);
    Planes* old = options.overwrite;
    const bool reuse = old && old->maxX == maxX && old->maxY == maxY;
    auto take = [&](UnfilledVector<uint8_t> Planes::*plane) {
      if (reuse && (old->*plane).size() == n)
        planes.*plane = std::move(old->*plane);
      else
        AllocateOnHugePages(planes.*plane, n);
    };
    if (alphaPlane) take(&Planes::a);
    take(&Planes::r);
    take(&Planes::g);
    take(&Planes::b);
  }

  // Columns [x0, x1) from argb (one run of h values per column) into the planes and the pixmap.
  void StoreColumns(int x0, int x1, const uint32_t* argb) {
    if (colourPlanes)
      for (int x = x0; x < x1; ++x) {
        const uint32_t* c = argb + size_t(x - x0) * size_t(h);
        const size_t base = size_t(x) * size_t(h);
        if (alphaPlane) SplitByte(c, size_t(h), 24, out.planes.a.data() + base);
        SplitByte(c, size_t(h), 16, out.planes.r.data() + base);
        SplitByte(c, size_t(h), 8, out.planes.g.data() + base);
        SplitByte(c, size_t(h), 0, out.planes.b.data() + base);
      }
    ColumnsToRows(argb, size_t(h), x1 - x0, out.pixmap->px.data() + x0, size_t(w));
  }

  // Rows [y0, y1) from argb (one run of w values per row): the pixmap takes whole rows, the
  // column-major planes one short run per column.
  void StoreRows(int y0, int y1, const uint32_t* argb) {
    std::copy(argb, argb + size_t(y1 - y0) * size_t(w), out.pixmap->px.data() + size_t(y0) * size_t(w));
    if (!colourPlanes) return;
    // Plain pointers, as in SplitByte.
    uint8_t *a = alphaPlane ? out.planes.a.data() : nullptr, *r = out.planes.r.data(), *g = out.planes.g.data(),
            *b = out.planes.b.data();
    for (int x = 0; x < w; ++x) {
      const size_t base = size_t(x) * size_t(h);
      for (int y = y0; y < y1; ++y) {
        const uint32_t c = argb[size_t(y - y0) * size_t(w) + size_t(x)];
        if (a) a[base + size_t(y)] = uint8_t(c >> 24);
        r[base + size_t(y)] = uint8_t(c >> 16);
        g[base + size_t(y)] = uint8_t(c >> 8);
        b[base + size_t(y)] = uint8_t(c);
      }
    }
  }
};

// Column x of h pixels, through the pixel function's own column where it has one.
template <class PixelFn>
void FillColumnOf(PixelFn& pixel, int x, int h, uint32_t* argb) {
  if constexpr (Offers<std::remove_const_t<PixelFn>>(kFillColumn))
    pixel.FillColumn(x, argb);
  else
    for (int y = 0; y < h; ++y) argb[y] = pixel(x, y);
}

// Row y of w pixels, likewise.
template <class PixelFn>
void FillRowOf(PixelFn& pixel, int y, int w, uint32_t* argb) {
  if constexpr (Offers<std::remove_const_t<PixelFn>>(kFillRow))
    pixel.FillRow(y, argb);
  else
    for (int x = 0; x < w; ++x) argb[x] = pixel(x, y);
}

// The one-thread order by rows: y outer, x inner.
template <class PixelFn>
void RowsInOrder(PixelFn& pixel, const RenderOptions& options, Target& t) {
  std::vector<uint32_t> argb(static_cast<size_t>(t.w));
  for (int y = 0; y < t.h; ++y) {
    FillRowOf(pixel, y, t.w, argb.data());
    t.StoreRows(y, y + 1, argb.data());
    if (options.rowDone) options.rowDone(y);
  }
}

// Bands of rows on the workers.
template <class PixelFn>
void RowBands(PixelFn& pixel, const RenderOptions& options, Target& t) {
  constexpr int kRowBand = 16;
  ForEachChunkInOrder(
      t.h, kRowBand, WorkerCount(options.threads),
      [&](int y0, int y1) {
        thread_local std::vector<uint32_t> argb;
        argb.resize(size_t(kRowBand) * size_t(t.w));
        for (int y = y0; y < y1; ++y) FillRowOf(pixel, y, t.w, argb.data() + size_t(y - y0) * size_t(t.w));
        t.StoreRows(y0, y1, argb.data());
      },
      [&](int y) {
        if (options.rowDone) options.rowDone(y);
      });
}

// The one-thread order: x outer, y inner.
template <class PixelFn>
void ColumnsInOrder(PixelFn& pixel, const RenderOptions& options, Target& t) {
  std::vector<uint32_t> argb(static_cast<size_t>(t.h));
  for (int x = 0; x < t.w; ++x) {
    FillColumnOf(pixel, x, t.h, argb.data());
    t.StoreColumns(x, x + 1, argb.data());
    if (options.columnDone) options.columnDone(x);
  }
}

// Bands of columns on the workers, computed into a buffer and then copied row by row: the
// row-major pixmap then gets whole cache lines and the column-major planes one sequential run per
// column. A pixel function with column pairs fills a column's partner with it.
template <class PixelFn>
void ColumnBands(PixelFn& pixel, const RenderOptions& options, Target& t) {
  constexpr int kBand = 16;
  const int h = t.h;
  ColumnPairs pairs;
  if constexpr (Offers<std::remove_const_t<PixelFn>>(kFillColumnPairs)) pairs = ColumnPairs(pixel.ColumnPairSum(), t.w - 1);
  ForEachChunkInOrder(
      t.w, kBand, WorkerCount(options.threads),
      [&](int x0, int x1) {
        // One buffer per worker thread: a fresh allocation per band would fault in new pages
        // every time.
        thread_local std::vector<uint32_t> argb;
        argb.resize(size_t(kBand) * size_t(h));
        const auto at = [&](int x) { return argb.data() + size_t(x - x0) * size_t(h); };
        if constexpr (Offers<std::remove_const_t<PixelFn>>(kFillColumns)) {
          pixel.FillColumns(x0, x1, argb.data());
          t.StoreColumns(x0, x1, argb.data());
          return;
        }
        if (pairs.begin == pairs.end) {
          for (int x = x0; x < x1; ++x) FillColumnOf(pixel, x, h, at(x));
          t.StoreColumns(x0, x1, argb.data());
          return;
        }
        // This band's first columns of pairs [p0, p1), their partners into a second band, and
        // the partners [s0, s1) that other bands fill, left out.
        const int p0 = std::max(x0, pairs.begin), p1 = std::min(x1, pairs.end);
        const int s0 = std::clamp(pairs.PartnersBegin(), x0, x1), s1 = std::clamp(pairs.PartnersEnd(), x0, x1);
        thread_local std::vector<uint32_t> partners;
        partners.resize(size_t(kBand) * size_t(h));
        for (int x = x0; x < x1; ++x) {
          if (x >= s0 && x < s1) continue;
          if constexpr (Offers<std::remove_const_t<PixelFn>>(kFillColumnPairs))
            if (x >= p0 && x < p1) {
              // Partner columns in increasing x: column s - x at slot p1 - 1 - x.
              pixel.FillColumnPair(x, at(x), partners.data() + size_t(p1 - 1 - x) * size_t(h));
              continue;
            }
          FillColumnOf(pixel, x, h, at(x));
        }
        if (s0 > x0) t.StoreColumns(x0, s0, argb.data());
        if (s1 < x1) t.StoreColumns(std::max(x0, s1), x1, at(std::max(x0, s1)));
        if (p0 < p1) t.StoreColumns(pairs.Partner(p1 - 1), pairs.Partner(p0) + 1, partners.data());
      },
      [&](int x) {
        if (options.columnDone) options.columnDone(x);
      });
}
}  // namespace render_walks

// pixel(x, y) gives the ARGB of the result at integer (x, y) of a (maxX + 1) x (maxY + 1) result
// (the picture's size, or another); its bytes also go to the new planes at [x, y]. With
// threads != 1 it must be a pure function: the result is then bit-identical to the one-thread
// order, whatever the number of workers. Its fast hooks (filters/fast_hooks.h): FillColumn,
// FillColumns, FillColumnPairs, FillRow.
template <class PixelFn>
RenderOutput RenderFull(int maxX, int maxY, PixelFn&& pixel, const RenderOptions& options = {}) {
  using F = std::remove_cvref_t<PixelFn>;
  static_assert(CheckFastHooks<F>());
  render_walks::Target target(maxX, maxY, options);
  if (!target.out.pixmap) return std::move(target.out);
  const bool inOrder = options.threads == 1;
  if (options.byRows)
    inOrder ? render_walks::RowsInOrder(pixel, options, target) : render_walks::RowBands(pixel, options, target);
  else
    inOrder ? render_walks::ColumnsInOrder(pixel, options, target) : render_walks::ColumnBands(pixel, options, target);
  return std::move(target.out);
}
