// Swirl: every point turns about the centre by an angle that depends only on its distance r from
// it: 2 * s at the centre, falling as ((1 + Cos(k * r)) / 2)^n to nothing at half the picture
// diagonal (k = 180 / (D / 2)). Points move along circles; r does not change.
#pragma once

#include <cstddef>
#include <vector>

#include "document/planes.h"
#include "filters/frame.h"

struct SwirlParams {
  int centerX = 0, centerY = 0;  // picture pixels
  float strength = 0;            // s, degrees, -100..100
  int falloff = 1;               // exponent n, 1..51
};

// The dialog's start values for a picture with the given MaxX, MaxY.
SwirlParams SwirlStart(int maxX, int maxY);

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& SwirlDeclaration();
SwirlParams SwirlParamsOf(const ParamValues& values);

// The radial step k = 180 / (D / 2) in degrees per pixel, D the picture diagonal (double, then
// held as float32). A single-pixel picture (D = 0) gets k = 0: its one pixel maps to itself.
float SwirlRadialStep(int maxX, int maxY);

struct SwirlMapping {
  int centerX = 0, centerY = 0, maxX = 0, maxY = 0;
  float k = 0;
  double twoS = 0;  // 2.0 * s; negative turns the other way
  int n = 1;
  // An exponent that is not a whole number (the double swirl's): the weight is then
  // pow(max(0, base), realN), since a cosine a hair below -1 would give NaN.
  bool wholeN = true;
  double realN = 0;
};
SwirlMapping MakeSwirlMapping(const SwirlParams& p, int maxX, int maxY, float k);

// Source pixel of the picture point (x, y): a scan position in the preview, a whole pixel in the
// render (exact as float, so CenterX - x is exact). The degree functions are those of
// filters/degree_math.h, four points at a time where the caller has several.
SourcePos SwirlSource(const SwirlMapping& m, float x, float y);
// The sources of the points (x, y[i]) for i < count, equal to SwirlSource of each.
void SwirlSources(const SwirlMapping& m, float x, const float* y, size_t count, SourcePos* out);

template <class Source>
uint32_t SwirlColour(const SwirlMapping& m, const Source& source, float x, float y) {
  return source.ARGB(SwirlSource(m, x, y));
}

// The sources of the whole pixels of column x, out[y] for the rows y0..y1-1 and their mirror
// rows about the centre row inside the picture (MirroredRows). Equal to SwirlSource for every
// row, but the distance, direction and weight are worked out once for each pair of mirrored rows
// (same distance, opposite direction), nearly halving the work of a render.
void SwirlColumnSources(const SwirlMapping& m, int x, int y0, int y1, SourcePos* out);
// The same for rows 0..MaxY.
inline void SwirlColumnSources(const SwirlMapping& m, int x, SourcePos* out) {
  SwirlColumnSources(m, x, 0, m.maxY + 1, out);
}

// The full-size pixel function for RenderFull, over the planes (the program) or the decoded
// pixmap (lumora-batch).
template <class Source>
struct SwirlPixelsOf {
  SwirlMapping mapping;
  Source source;
  uint32_t operator()(int x, int y) const { return SwirlColour(mapping, source, float(x), float(y)); }
  void Column(int x, uint32_t* out) const { Columns(x, x + 1, out); }
  void Columns(int x0, int x1, uint32_t* out) const {
    GatherColumns(source, x0, x1, size_t(mapping.maxY) + 1, [&](int x, SourcePos* at) { Sources(x, at); }, out);
  }
  // The source pixels of column x, rows 0..MaxY.
  void Sources(int x, SourcePos* at) const { SourceRows(x, 0, mapping.maxY + 1, at); }
  // Those of rows y0..y1-1 and their mirror rows about MirrorRow().
  void SourceRows(int x, int y0, int y1, SourcePos* at) const { SwirlColumnSources(mapping, x, y0, y1, at); }
  int MirrorRow() const { return mapping.centerY; }
};
using SwirlPixels = SwirlPixelsOf<PlanesView>;

// A preview source for PlotPreviewSources: a column of scan positions at a time.
struct SwirlPreviewSource {
  SwirlMapping mapping;
  SourcePos operator()(float u, float v) const { return SwirlSource(mapping, u, v); }
  void Column(float u, const float* v, size_t count, SourcePos* out) const {
    SwirlSources(mapping, u, v, count, out);
  }
};
