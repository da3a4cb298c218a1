// The double swirl through the swirl's lanes, one side of the dividing column each, bit for bit
// the pixels of PlainDoubleSwirlSource, and the render and preview functions made from it.
#pragma once

#include <cstddef>

#include "document/planes.h"
#include "filters/double_swirl.h"
#include "filters/mapped_pixels.h"

// Source pixel of the picture point (x, y): a scan position in the preview, a whole pixel in the
// render.
SourcePos DoubleSwirlSource(const DoubleSwirlMapping& m, float x, float y);
// The sources of the points (x, y[i]) for i < count, equal to DoubleSwirlSource of each.
void DoubleSwirlSources(const DoubleSwirlMapping& m, float x, const float* y, size_t count, SourcePos* out);
// The sources of the whole pixels of column x, out[y] for the rows y0..y1-1 and their mirror
// rows about the centres' row inside the picture (MirroredRows).
void DoubleSwirlColumnSources(const DoubleSwirlMapping& m, int x, int y0, int y1, SourcePos* out);
// The same for rows 0..MaxY.
inline void DoubleSwirlColumnSources(const DoubleSwirlMapping& m, int x, SourcePos* out) {
  DoubleSwirlColumnSources(m, x, 0, m.maxY + 1, out);
}

template <class Source>
uint32_t DoubleSwirlColour(const DoubleSwirlMapping& m, const Source& source, float x, float y) {
  return source.ARGB(DoubleSwirlSource(m, x, y));
}

struct DoubleSwirlLanes {
  using Mapping = DoubleSwirlMapping;
  static SourcePos Source(const Mapping& m, float x, float y) { return DoubleSwirlSource(m, x, y); }
  static void Sources(const Mapping& m, float x, const float* y, size_t count, SourcePos* out) {
    DoubleSwirlSources(m, x, y, count, out);
  }
  static void ColumnSources(const Mapping& m, int x, int y0, int y1, SourcePos* out) {
    DoubleSwirlColumnSources(m, x, y0, y1, out);
  }
  static int MirrorRow(const Mapping& m) { return m.left.centerY; }
};
template <class Source>
using DoubleSwirlPixelsOf = MappedPixelsOf<DoubleSwirlLanes, Source>;
using DoubleSwirlPixels = DoubleSwirlPixelsOf<PlanesView>;
using DoubleSwirlPreviewSource = MappedPreviewSource<DoubleSwirlLanes>;
static_assert(CheckFastHooks<DoubleSwirlPixels>() && CheckFastHooks<DoubleSwirlPreviewSource>());
