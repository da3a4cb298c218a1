// Filters whose result at (x, y) depends only on the position and the picture's colour there:
// colour(x, y, argb) -> argb. The preview, the full render and lumora-batch's row stream all
// call the same function.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/planes.h"
#include "filters/preview.h"

// A colour function that does not depend on the position may also change a run of pixels at
// once, colour.Run(in, out, n) giving out[i] = colour(x, y, in[i]), in place or not.
template <class ColourFn>
concept HasColourRun = requires(const ColourFn& c, const uint32_t* in, uint32_t* out, size_t n) { c.Run(in, out, n); };

// One that does may change a whole column or row in place, when it can share work between its
// pixels: colour.Column(x, argb, h) replacing argb[y] by colour(x, y, argb[y]) for y < h,
// colour.Row(y, argb, w) likewise argb[x] for x < w. The results must equal the pixel form's.
template <class ColourFn>
concept HasColourColumn = requires(const ColourFn& c, int x, uint32_t* argb, int n) { c.Column(x, argb, n); };
template <class ColourFn>
concept HasColourRow = requires(const ColourFn& c, int y, uint32_t* argb, int n) { c.Row(y, argb, n); };

// And one whose work for column x also serves column s - x: colour.ColumnPairSum() gives s,
// negative for none, and colour.ColumnPair(x, argb, mirror, h) changes column x in argb and
// column s - x in mirror at once.
template <class ColourFn>
concept HasColourColumnPairs = requires(const ColourFn& c, int x, uint32_t* argb, int n) {
  c.ColumnPairSum();
  c.ColumnPair(x, argb, argb, n);
};

// Row y of a row-major picture w pixels wide through colour, in place.
template <class ColourFn>
void ColourRow(const ColourFn& colour, int y, uint32_t* row, int w) {
  if constexpr (HasColourRow<ColourFn>)
    colour.Row(y, row, w);
  else if constexpr (HasColourRun<ColourFn>)
    colour.Run(row, row, size_t(w));
  else
    for (int x = 0; x < w; ++x) row[x] = colour(x, y, row[x]);
}

// The full-size pixel function for RenderFull over the planes: one sequential run per plane and
// column.
template <class ColourFn>
struct ColourPixels {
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
  void Column(int x, uint32_t* out) const {
    const int h = planes.maxY + 1;
    if constexpr (HasColourColumn<ColourFn> || HasColourRun<ColourFn>) {
      Read(x, out);
      if constexpr (HasColourColumn<ColourFn>)
        colour.Column(x, out, h);
      else
        colour.Run(out, out, size_t(h));
    } else {
      // One pass: the plain function straight from the planes.
      const auto argb = ColumnOf(x);
      for (int y = 0; y < h; ++y) out[y] = colour(x, y, argb(y));
    }
  }
  int64_t ColumnPairSum() const
    requires HasColourColumnPairs<ColourFn>
  {
    return colour.ColumnPairSum();
  }
  void ColumnPair(int x, uint32_t* out, uint32_t* mirrorOut) const
    requires HasColourColumnPairs<ColourFn>
  {
    Read(x, out);
    Read(int(colour.ColumnPairSum() - x), mirrorOut);
    colour.ColumnPair(x, out, mirrorOut, planes.maxY + 1);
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
// function with colour.Column(u, v, count, argb), replacing argb[j] by colour(u, v[j], argb[j])
// for j < count, gets whole columns of the scan.
template <class ColourFn>
concept HasPatternColumn = requires(const ColourFn& c, float u, const float* v, size_t n, uint32_t* argb) {
  c.Column(u, v, n, argb);
};
template <class ColourFn>
struct PatternPreviewColours {
  const ColourFn& colour;
  const PlanesView& planes;
  uint32_t operator()(float u, float v) const { return colour(u, v, planes.ARGB(int(u), int(v))); }
  void Column(float u, const float* v, size_t count, uint32_t* argb) const
    requires HasPatternColumn<ColourFn>
  {
    const int x = int(u);
    for (size_t j = 0; j < count; ++j) argb[j] = planes.ARGB(x, int(v[j]));
    colour.Column(u, v, count, argb);
  }
};
template <class ColourFn>
void PlotPatternPreview(const ColourFn& colour, const PlanesView& planes, PreviewAlpha alpha) {
  PlotPreview(PatternPreviewColours<ColourFn>{colour, planes}, PreviewOrder::kAnyOrder, alpha);
}
