// The swirl four points at a time (filters/degree_math.h), bit for bit the pixels of
// PlainSwirlSource, and the render and preview functions made from it.
#pragma once

#include <cstddef>

#include "document/planes.h"
#include "filters/mapped_pixels.h"
#include "filters/swirl.h"

// Source pixel of the picture point (x, y): a scan position in the preview, a whole pixel in the
// render (exact as float, so CenterX - x is exact).
SourcePos SwirlSource(const SwirlMapping& m, float x, float y);
// The sources of the points (x, y[i]) for i < count, equal to SwirlSource of each.
void SwirlSources(const SwirlMapping& m, float x, const float* y, size_t count, SourcePos* out);
// The sources of the whole pixels of column x, out[y] for the rows y0..y1-1 and their mirror
// rows about the centre row inside the picture (MirroredRows). Equal to SwirlSource for every
// row, but the distance, direction and weight are worked out once for each pair of mirrored rows
// (same distance, opposite direction), nearly halving the work of a render.
void SwirlColumnSources(const SwirlMapping& m, int x, int y0, int y1, SourcePos* out);
// The same for rows 0..MaxY.
inline void SwirlColumnSources(const SwirlMapping& m, int x, SourcePos* out) {
  SwirlColumnSources(m, x, 0, m.maxY + 1, out);
}

template <class Source>
uint32_t SwirlColour(const SwirlMapping& m, const Source& source, float x, float y) {
  return source.ARGB(SwirlSource(m, x, y));
}

struct SwirlLanes {
  using Mapping = SwirlMapping;
  static SourcePos Source(const Mapping& m, float x, float y) { return SwirlSource(m, x, y); }
  static void Sources(const Mapping& m, float x, const float* y, size_t count, SourcePos* out) {
    SwirlSources(m, x, y, count, out);
  }
  static void ColumnSources(const Mapping& m, int x, int y0, int y1, SourcePos* out) {
    SwirlColumnSources(m, x, y0, y1, out);
  }
  static int MirrorRow(const Mapping& m) { return m.centerY; }
};
template <class Source>
using SwirlPixelsOf = MappedPixelsOf<SwirlLanes, Source>;
using SwirlPixels = SwirlPixelsOf<PlanesView>;
using SwirlPreviewSource = MappedPreviewSource<SwirlLanes>;
static_assert(CheckFastHooks<SwirlPixels>() && CheckFastHooks<SwirlPreviewSource>());
