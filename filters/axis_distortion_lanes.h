// The axis and two-axes distortions four points at a time (filters/degree_math.h), bit for bit
// the pixels of PlainAxisWaveSource, and the render and preview functions made from them.
#pragma once

#include <cstddef>

#include "document/planes.h"
#include "filters/axis_distortion.h"
#include "filters/mapped_pixels.h"

// Source pixel of the picture point (x, y).
SourcePos AxisWaveSource(const AxisWaveMapping& m, float x, float y);
// The sources of the points (x, y[i]) for i < count, equal to AxisWaveSource of each.
void AxisWaveSources(const AxisWaveMapping& m, float x, const float* y, size_t count, SourcePos* out);
// The sources of the whole pixels of row y, out[x] for x = 0..MaxX, and with `mirror` those of
// row 2 * CenterY - y too (a row inside the picture): each point and its mirror image through
// the centre share their shifts, so a pair of rows costs little more than one.
void AxisWaveRowSources(const AxisWaveMapping& m, int y, SourcePos* out, SourcePos* mirror);

struct AxisWaveLanes {
  using Mapping = AxisWaveMapping;
  static SourcePos Source(const Mapping& m, float x, float y) { return AxisWaveSource(m, x, y); }
  static void Sources(const Mapping& m, float x, const float* y, size_t count, SourcePos* out) {
    AxisWaveSources(m, x, y, count, out);
  }
  static void RowSources(const Mapping& m, int y, SourcePos* out, SourcePos* mirror) {
    AxisWaveRowSources(m, y, out, mirror);
  }
  static int MirrorRow(const Mapping& m) { return int(m.first.centerY); }
};
template <class Source>
using AxisWavePixelsOf = MappedPixelsOf<AxisWaveLanes, Source>;
using AxisWavePixels = AxisWavePixelsOf<PlanesView>;
using AxisWavePreviewSource = MappedPreviewSource<AxisWaveLanes>;
static_assert(CheckFastHooks<AxisWavePixels>() && CheckFastHooks<AxisWavePreviewSource>());
