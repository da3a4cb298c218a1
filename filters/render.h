// The full-size render: every picture position (x, y) through a filter's pixel function into a
// new 32-bit result pixmap and new channel planes.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstring>
#include <cstdint>
#include <functional>
#include <thread>
#include <type_traits>
#include <vector>

#include "document/planes.h"
#include "platform/big_buffer.h"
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

// A pixel function may also fill a whole column at once, pixel.Column(x, out) writing out[y] for
// y = 0..maxY, when it can share work between the pixels of a column; the result must equal
// calling pixel(x, y) for every y.
template <class PixelFn>
concept HasColumn = requires(const PixelFn& f, int x, uint32_t* out) { f.Column(x, out); };

// Or a band of columns at once: pixel.Columns(x0, x1, out) writing column x to out + (x - x0) *
// (maxY + 1), for x0 <= x < x1.
template <class PixelFn>
concept HasColumns = requires(const PixelFn& f, int x, uint32_t* out) { f.Columns(x, x, out); };

// A pixel function whose work for column x also serves column s - x (a pattern symmetric about a
// point) may fill both at once: pixel.ColumnPairSum() gives s, negative for none, and
// pixel.ColumnPair(x, out, mirrorOut) writes column x to out and column s - x to mirrorOut, each
// equal to the pixel form's.
template <class PixelFn>
concept HasColumnPairs = requires(const PixelFn& f, int x, uint32_t* out) {
  { f.ColumnPairSum() } -> std::convertible_to<int64_t>;
  f.ColumnPair(x, out, out);
};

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

// Likewise a whole row: pixel.Row(y, out) writing out[x] for x = 0..maxX, equal to pixel(x, y).
template <class PixelFn>
concept HasRow = requires(const PixelFn& f, int y, uint32_t* out) { f.Row(y, out); };

// pixel(x, y) gives the ARGB of the result at integer (x, y) of a (maxX + 1) x (maxY + 1) result
// (the picture's size, or another); its bytes also go to the new planes at [x, y]. With
// threads != 1 it must be a pure function: the result is then bit-identical to the one-thread
// order, whatever the number of workers.
template <class PixelFn>
RenderOutput RenderFull(int maxX, int maxY, PixelFn&& pixel, const RenderOptions& options = {}) {
  RenderOutput out;
  out.pixmap = NewPixmapToFill(maxX + 1, maxY + 1, kARGB32);
  if (!out.pixmap) return out;
  const int w = maxX + 1, h = maxY + 1;
  const bool colourPlanes = options.planes != ReplacedPlanes::kNone;
  const bool alphaPlane = options.planes == ReplacedPlanes::kAll;
  Planes& planes = out.planes;
  if (colourPlanes) {
    planes.maxX = maxX;
    planes.maxY = maxY;
    const size_t n = size_t(w) * size_t(h);
    Planes* old = options.overwrite;
    const bool reuse = old && old->maxX == maxX && old->maxY == maxY;
    auto take = [&](BigVector<uint8_t> Planes::*plane) {
      if (reuse && (old->*plane).size() == n)
        planes.*plane = std::move(old->*plane);
      else
        AssignHuge(planes.*plane, n);
    };
    if (alphaPlane) take(&Planes::a);
    take(&Planes::r);
    take(&Planes::g);
    take(&Planes::b);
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
        if (alphaPlane) SplitByte(c, size_t(h), 24, planes.a.data() + base);
        SplitByte(c, size_t(h), 16, planes.r.data() + base);
        SplitByte(c, size_t(h), 8, planes.g.data() + base);
        SplitByte(c, size_t(h), 0, planes.b.data() + base);
      }
    ColumnsToRows(argb, size_t(h), x1 - x0, px + x0, size_t(w));
  };

  if (options.byRows) {
    // A band of rows, one run of w values per row: the pixmap takes whole rows, the column-major
    // planes one short run per column.
    auto row = [&](int y, uint32_t* argb) {
      if constexpr (HasRow<std::remove_cvref_t<PixelFn>>)
        pixel.Row(y, argb);
      else
        for (int x = 0; x < w; ++x) argb[x] = pixel(x, y);
    };
    auto storeRows = [&](int y0, int y1, const uint32_t* argb) {
      std::copy(argb, argb + size_t(y1 - y0) * size_t(w), px + size_t(y0) * size_t(w));
      if (!colourPlanes) return;
      // Plain pointers, as in SplitByte.
      uint8_t *a = alphaPlane ? planes.a.data() : nullptr, *r = planes.r.data(), *g = planes.g.data(),
              *b = planes.b.data();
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
    };
    if (options.threads == 1) {
      std::vector<uint32_t> argb(static_cast<size_t>(w));
      for (int y = 0; y < h; ++y) {
        row(y, argb.data());
        storeRows(y, y + 1, argb.data());
        if (options.rowDone) options.rowDone(y);
      }
      return out;
    }
    constexpr int kRowBand = 16;
    ForEachChunkInOrder(
        h, kRowBand, WorkerCount(options.threads),
        [&](int y0, int y1) {
          thread_local std::vector<uint32_t> argb;
          argb.resize(size_t(kRowBand) * size_t(w));
          for (int y = y0; y < y1; ++y) row(y, argb.data() + size_t(y - y0) * size_t(w));
          storeRows(y0, y1, argb.data());
        },
        [&](int y) {
          if (options.rowDone) options.rowDone(y);
        });
    return out;
  }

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
  ColumnPairs pairs;
  if constexpr (HasColumnPairs<std::remove_cvref_t<PixelFn>>) pairs = ColumnPairs(pixel.ColumnPairSum(), maxX);
  ForEachChunkInOrder(
      w, kBand, WorkerCount(options.threads),
      [&](int x0, int x1) {
        // One buffer per worker thread: a fresh allocation per band would fault in new pages
        // every time.
        thread_local std::vector<uint32_t> argb;
        argb.resize(size_t(kBand) * size_t(h));
        const auto at = [&](int x) { return argb.data() + size_t(x - x0) * size_t(h); };
        if constexpr (HasColumns<std::remove_cvref_t<PixelFn>>) {
          pixel.Columns(x0, x1, argb.data());
          store(x0, x1, argb.data());
          return;
        }
        if (pairs.begin == pairs.end) {
          for (int x = x0; x < x1; ++x) column(x, at(x));
          store(x0, x1, argb.data());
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
          if constexpr (HasColumnPairs<std::remove_cvref_t<PixelFn>>)
            if (x >= p0 && x < p1) {
              // Partner columns in increasing x: column s - x at slot p1 - 1 - x.
              pixel.ColumnPair(x, at(x), partners.data() + size_t(p1 - 1 - x) * size_t(h));
              continue;
            }
          column(x, at(x));
        }
        if (s0 > x0) store(x0, s0, argb.data());
        if (s1 < x1) store(std::max(x0, s1), x1, at(std::max(x0, s1)));
        if (p0 < p1) store(pairs.Partner(p1 - 1), pairs.Partner(p0) + 1, partners.data());
      },
      [&](int x) {
        if (options.columnDone) options.columnDone(x);
      });
  return out;
}
