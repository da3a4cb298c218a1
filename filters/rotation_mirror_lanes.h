// The rotation mirror four points at a time (filters/degree_math.h), bit for bit the pixels of
// PlainRotationMirrorSource, and the render and preview functions made from it.
#pragma once

#include <cstddef>

#include "document/planes.h"
#include "filters/mapped_pixels.h"
#include "filters/rotation_mirror.h"

// Source pixel of the picture point (x, y): a scan position in the preview, a whole pixel in the
// render.
SourcePos RotationMirrorSource(const RotationMirrorMapping& m, float x, float y);
// The sources of the points (x, y[i]) for i < count, equal to RotationMirrorSource of each.
void RotationMirrorSources(const RotationMirrorMapping& m, float x, const float* y, size_t count, SourcePos* out);
// The sources of the whole pixels of column x, out[y] for the rows y0..y1-1 and their mirror
// rows about the centre row inside the picture (MirroredRows); the distance and direction are
// worked out once for each pair of mirrored rows.
void RotationMirrorColumnSources(const RotationMirrorMapping& m, int x, int y0, int y1, SourcePos* out);
// The same for rows 0..MaxY.
inline void RotationMirrorColumnSources(const RotationMirrorMapping& m, int x, SourcePos* out) {
  RotationMirrorColumnSources(m, x, 0, m.maxY + 1, out);
}

template <class Source>
uint32_t RotationMirrorColour(const RotationMirrorMapping& m, const Source& source, float x, float y) {
  return source.ARGB(RotationMirrorSource(m, x, y));
}

struct RotationMirrorLanes {
  using Mapping = RotationMirrorMapping;
  static SourcePos Source(const Mapping& m, float x, float y) { return RotationMirrorSource(m, x, y); }
  static void Sources(const Mapping& m, float x, const float* y, size_t count, SourcePos* out) {
    RotationMirrorSources(m, x, y, count, out);
  }
  static void ColumnSources(const Mapping& m, int x, int y0, int y1, SourcePos* out) {
    RotationMirrorColumnSources(m, x, y0, y1, out);
  }
  static int MirrorRow(const Mapping& m) { return m.centerY; }
};
template <class Source>
using RotationMirrorPixelsOf = MappedPixelsOf<RotationMirrorLanes, Source>;
using RotationMirrorPixels = RotationMirrorPixelsOf<PlanesView>;
using RotationMirrorPreviewSource = MappedPreviewSource<RotationMirrorLanes>;
static_assert(CheckFastHooks<RotationMirrorPixels>() && CheckFastHooks<RotationMirrorPreviewSource>());
