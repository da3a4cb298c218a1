// Filters whose result at (x, y) depends only on the position and the picture's colour there:
// colour(x, y, argb) -> argb. The preview, the full render and lumora-batch's row stream all
// call the same function.
#pragma once

#include <cstdint>

#include "filters/planes.h"
#include "filters/preview.h"

// A colour function that does not depend on the position may also change a run of pixels at
// once, colour.Run(in, out, n) giving out[i] = colour(x, y, in[i]), in place or not.
template <class ColourFn>
concept HasColourRun = requires(const ColourFn& c, const uint32_t* in, uint32_t* out, size_t n) { c.Run(in, out, n); };

// The full-size pixel function for RenderFull over the planes: one sequential run per plane and
// column.
template <class ColourFn>
struct ColourPixels {
  ColourFn colour;
  PlanesView planes;
  uint32_t operator()(int x, int y) const { return colour(x, y, planes.ARGB(x, y)); }
  void Column(int x, uint32_t* out) const {
    const size_t base = planes.Index(x, 0);
    const uint8_t *a = planes.a + base, *r = planes.r + base, *g = planes.g + base, *b = planes.b + base;
    if constexpr (HasColourRun<ColourFn>) {
      for (int y = 0; y <= planes.maxY; ++y)
        out[y] = uint32_t(a[y]) << 24 | uint32_t(r[y]) << 16 | uint32_t(g[y]) << 8 | b[y];
      colour.Run(out, out, size_t(planes.maxY) + 1);
    } else {
      for (int y = 0; y <= planes.maxY; ++y)
        out[y] = colour(x, y, uint32_t(a[y]) << 24 | uint32_t(r[y]) << 16 | uint32_t(g[y]) << 8 | b[y]);
    }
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
