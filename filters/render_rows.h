// A result made row by row, for lumora-batch: its picture is a row-major pixmap and it needs no
// planes, so a filter whose rows can be worked out on their own reads and writes whole rows.
#pragma once

#include <cstdint>

#include "filters/parallel.h"
#include "platform/platform.h"

// row(y, out) writes the result's ARGB out[x] for x = 0..maxX of row y; rows are spread over all
// hardware threads, so it must be a pure function of y. nullptr when that size is not allowed.
template <class RowFn>
PixmapPtr RenderRows(int maxX, int maxY, RowFn&& row) {
  PixmapPtr out = NewPixmap(maxX + 1, maxY + 1, kARGB32);
  if (!out) return out;
  uint32_t* px = out->px.data();
  const size_t w = size_t(maxX) + 1;
  ForEachChunk(maxY + 1, 16, WorkerCount(0), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) row(y, px + size_t(y) * w);
  });
  return out;
}
