// Rotation mirror: one wedge of the picture, starting at WedgeAngle and WedgeWidth degrees wide,
// is repeated all around the centre. Every point takes the colour of the point at the same
// distance inside that wedge, at its direction towards the centre reduced modulo the width.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "document/planes.h"

// The wedge widths the slider offers: the divisors of 360 from 1 to 180.
inline constexpr std::array<int, 22> kWedgeWidths = {1,  2,  3,  4,  5,  6,  8,  9,  10, 12,  15,
                                                     18, 20, 24, 30, 40, 45, 60, 72, 90, 120, 180};

struct RotationMirrorParams {
  int centerX = 0, centerY = 0;  // picture pixels
  float wedgeAngle = 30.0f;      // degrees, 0 = +x, 90 = down
  int wedgeWidth = 40;           // degrees, one of kWedgeWidths
};

// The dialog's start values for a picture with the given MaxX, MaxY.
RotationMirrorParams RotationMirrorStart(int maxX, int maxY);

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& RotationMirrorDeclaration();
RotationMirrorParams RotationMirrorParamsOf(const ParamValues& values);

// The width slider at value v: kWedgeWidths[trunc((1.0 - v) * 21)], 1 at the top, 180 at the
// bottom.
int WedgeWidthFromSlider(float v);

struct RotationMirrorMapping {
  int centerX = 0, centerY = 0, maxX = 0, maxY = 0;
  float wedgeAngle = 0;
  float turned = 0;  // 720 - WedgeAngle, held as float32
  int wedgeWidth = 1;
};
RotationMirrorMapping MakeRotationMirrorMapping(const RotationMirrorParams& p, int maxX, int maxY);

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

// The full-size pixel function for RenderFull, over the planes (the program) or the decoded
// pixmap (lumora-batch).
template <class Source>
struct RotationMirrorPixelsOf {
  RotationMirrorMapping mapping;
  Source source;
  uint32_t operator()(int x, int y) const { return RotationMirrorColour(mapping, source, float(x), float(y)); }
  void Column(int x, uint32_t* out) const { Columns(x, x + 1, out); }
  void Columns(int x0, int x1, uint32_t* out) const {
    GatherColumns(source, x0, x1, size_t(mapping.maxY) + 1, [&](int x, SourcePos* at) { Sources(x, at); }, out);
  }
  // The source pixels of column x, rows 0..MaxY.
  void Sources(int x, SourcePos* at) const { SourceRows(x, 0, mapping.maxY + 1, at); }
  // Those of rows y0..y1-1 and their mirror rows about MirrorRow().
  void SourceRows(int x, int y0, int y1, SourcePos* at) const {
    RotationMirrorColumnSources(mapping, x, y0, y1, at);
  }
  int MirrorRow() const { return mapping.centerY; }
};
using RotationMirrorPixels = RotationMirrorPixelsOf<PlanesView>;

// A preview source for PlotPreviewSources: a column of scan positions at a time.
struct RotationMirrorPreviewSource {
  RotationMirrorMapping mapping;
  SourcePos operator()(float u, float v) const { return RotationMirrorSource(mapping, u, v); }
  void Column(float u, const float* v, size_t count, SourcePos* out) const {
    RotationMirrorSources(mapping, u, v, count, out);
  }
};
