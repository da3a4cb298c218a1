// The concentric distortion four points at a time (filters/degree_math.h), bit for bit the pixels
// of PlainConcentricSource, and the render and preview functions made from it.
#pragma once

#include <cstddef>

#include "document/planes.h"
#include "filters/concentric.h"
#include "filters/mapped_pixels.h"

// Source pixel of the picture point (x, y).
SourcePos ConcentricSource(const ConcentricMapping& m, float x, float y);
// The sources of the points (x, y[i]) for i < count, equal to ConcentricSource of each.
void ConcentricSources(const ConcentricMapping& m, float x, const float* y, size_t count, SourcePos* out);
// The sources of the whole pixels of column x, out[y] for the rows y0..y1-1 and their mirror
// rows about the centre row inside the picture (MirroredRows), equal to ConcentricSource of each;
// each pair of mirrored rows is worked out once (same distance and column, opposite direction).
void ConcentricColumnSources(const ConcentricMapping& m, int x, int y0, int y1, SourcePos* out);
// The same for rows 0..MaxY.
inline void ConcentricColumnSources(const ConcentricMapping& m, int x, SourcePos* out) {
  ConcentricColumnSources(m, x, 0, m.maxY + 1, out);
}

struct ConcentricLanes {
  using Mapping = ConcentricMapping;
  static SourcePos Source(const Mapping& m, float x, float y) { return ConcentricSource(m, x, y); }
  static void Sources(const Mapping& m, float x, const float* y, size_t count, SourcePos* out) {
    ConcentricSources(m, x, y, count, out);
  }
  static void ColumnSources(const Mapping& m, int x, int y0, int y1, SourcePos* out) {
    ConcentricColumnSources(m, x, y0, y1, out);
  }
  static int MirrorRow(const Mapping& m) { return m.centerY; }
};
template <class Source>
using ConcentricPixelsOf = MappedPixelsOf<ConcentricLanes, Source>;
using ConcentricPixels = ConcentricPixelsOf<PlanesView>;
using ConcentricPreviewSource = MappedPreviewSource<ConcentricLanes>;
static_assert(CheckFastHooks<ConcentricPixels>() && CheckFastHooks<ConcentricPreviewSource>());
