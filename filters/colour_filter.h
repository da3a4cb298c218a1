// Filters whose result at (x, y) depends only on the position and the picture's colour there:
// colour(x, y, argb) -> argb. The preview, the full render and lumora-batch's row stream all
// call the same function.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/planes.h"
#include "filters/fast_hooks.h"
#include "filters/preview.h"

// A colour function may offer the fast hooks ChangeRun, ChangeColumn, ChangeRow and
// ChangeColumnPairs (filters/fast_hooks.h) when it can share work between the pixels of a run.

// Row y of a row-major picture w pixels wide through colour, in place.
template <class ColourFn>
void ColourRow(const ColourFn& colour, int y, uint32_t* row, int w) {
  static_assert(CheckFastHooks<ColourFn>());
  if constexpr (Offers<ColourFn>(kChangeRow))
    colour.ChangeRow(y, row, w);
  else if constexpr (Offers<ColourFn>(kChangeRun))
    colour.ChangeRun(row, row, size_t(w));
  else
    for (int x = 0; x < w; ++x) row[x] = colour(x, y, row[x]);
}

// The full-size pixel function for RenderFull over the planes: one sequential run per plane and
// column.
template <class ColourFn>
struct ColourPixels {
  static_assert(CheckFastHooks<ColourFn>());
  static constexpr unsigned kFastHooks = kFillColumn | (Offers<ColourFn>(kChangeColumnPairs) ? kFillColumnPairs : 0u);
  ColourFn colour;
  PlanesView planes;
  uint32_t operator()(int x, int y) const { return colour(x, y, planes.ARGB(x, y)); }
  // Column x of the planes: argb(y) for each of its rows, through plain pointers.
  auto ColumnOf(int x) const {
    const size_t base = planes.Index(x, 0);
    return [a = planes.a + base, r = planes.r + base, g = planes.g + base, b = planes.b + base](int y) {
      return uint32_t(a[y]) << 24 | uint32_t(r[y]) << 16 | uint32_t(g[y]) << 8 | b[y];
    };
  }
  void Read(int x, uint32_t* out) const {
    const auto argb = ColumnOf(x);
    for (int y = 0; y <= planes.maxY; ++y) out[y] = argb(y);
  }
  void FillColumn(int x, uint32_t* out) const {
    const int h = planes.maxY + 1;
    if constexpr (Offers<ColourFn>(kChangeColumn) || Offers<ColourFn>(kChangeRun)) {
      Read(x, out);
      if constexpr (Offers<ColourFn>(kChangeColumn))
        colour.ChangeColumn(x, out, h);
      else
        colour.ChangeRun(out, out, size_t(h));
    } else {
      // One pass: the plain function straight from the planes.
      const auto argb = ColumnOf(x);
      for (int y = 0; y < h; ++y) out[y] = colour(x, y, argb(y));
    }
  }
  int64_t ColumnPairSum() const
    requires(Offers<ColourFn>(kChangeColumnPairs))
  {
    return colour.ColumnPairSum();
  }
  void FillColumnPair(int x, uint32_t* out, uint32_t* mirrorOut) const
    requires(Offers<ColourFn>(kChangeColumnPairs))
  {
    Read(x, out);
    Read(int(colour.ColumnPairSum() - x), mirrorOut);
    colour.ChangeColumnPair(x, out, mirrorOut, planes.maxY + 1);
  }
};
template <class ColourFn>
ColourPixels(ColourFn, PlanesView) -> ColourPixels<ColourFn>;

// One preview pass: the scan position (u, v) reads the planes at (trunc(u), trunc(v)).
template <class ColourFn>
void PlotColourPreview(const ColourFn& colour, const PlanesView& planes,
                       PreviewAlpha alpha = PreviewAlpha::kPicture) {
  PlotPreview(
      [&](float u, float v) {
        const int x = int(u), y = int(v);
        return colour(x, y, planes.ARGB(x, y));
      },
      PreviewOrder::kAnyOrder, alpha);
}

// One preview pass of a colour filter that lays a pattern over the picture: colour(u, v, argb)
// sees the scan position (u, v) itself, argb the planes' pixel at (trunc(u), trunc(v)). A colour
// function with the PatternColumn hook gets whole columns of the scan.
template <class ColourFn>
struct PatternPreviewColours {
  static_assert(CheckFastHooks<ColourFn>());
  static constexpr unsigned kFastHooks = Offers<ColourFn>(kPatternColumn) ? kPreviewColumn : 0u;
  const ColourFn& colour;
  const PlanesView& planes;
  uint32_t operator()(float u, float v) const { return colour(u, v, planes.ARGB(int(u), int(v))); }
  void PreviewColumn(float u, const float* v, size_t count, uint32_t* argb) const
    requires(Offers<ColourFn>(kPatternColumn))
  {
    const int x = int(u);
    for (size_t j = 0; j < count; ++j) argb[j] = planes.ARGB(x, int(v[j]));
    colour.PatternColumn(u, v, count, argb);
  }
};
template <class ColourFn>
void PlotPatternPreview(const ColourFn& colour, const PlanesView& planes, PreviewAlpha alpha) {
  PlotPreview(PatternPreviewColours<ColourFn>{colour, planes}, PreviewOrder::kAnyOrder, alpha);
}
