// Double swirl: two swirls side by side on one row, in opposite directions. The columns left of
// the dividing column CenterX turn about the left centre (xL, CenterY), the others the other way
// about the right centre (xR, CenterY). Each side is the swirl's mapping with its own centre,
// the radial step of half the picture and a falloff exponent that need not be whole.
#pragma once

#include <cstddef>
#include <vector>

#include "document/planes.h"
#include "filters/frame.h"
#include "filters/swirl.h"

struct DoubleSwirlParams {
  int centerX = 0;               // the dividing column, MaxX / 2
  int centerY = 0;               // the row of both centres
  int leftX = 0, rightX = 0;     // xL and xR
  float strength = 30.0f;        // s, degrees, -100..100
  float falloff = 10.0f;         // exponent n, 1..51
};

// The dialog's start values for a picture with the given MaxX, MaxY.
DoubleSwirlParams DoubleSwirlStart(int maxX, int maxY);

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& DoubleSwirlDeclaration();
// The dividing column is the middle column of a picture maxX + 1 wide.
DoubleSwirlParams DoubleSwirlParamsOf(const ParamValues& values, int maxX);

// Slider 1 at value v: xL = trunc(CenterX - v * CenterX), xR = trunc(CenterX + v * CenterX).
void DoubleSwirlCentresFromSlider(DoubleSwirlParams& p, float v);

struct DoubleSwirlMapping {
  SwirlMapping left, right;  // the right one turns with -2s
  int centerX = 0, maxX = 0, maxY = 0;
  // Half the picture has no diagonal (at most two pixels wide, one high): the radial step
  // 180 / (D2 / 2) does not exist and every pixel stays where it is.
  bool identity = false;
};
DoubleSwirlMapping MakeDoubleSwirlMapping(const DoubleSwirlParams& p, int maxX, int maxY);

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

// The full-size pixel function for RenderFull, over the planes (the program) or the decoded
// pixmap (lumora-batch).
template <class Source>
struct DoubleSwirlPixelsOf {
  DoubleSwirlMapping mapping;
  Source source;
  uint32_t operator()(int x, int y) const { return DoubleSwirlColour(mapping, source, float(x), float(y)); }
  void Column(int x, uint32_t* out) const { Columns(x, x + 1, out); }
  void Columns(int x0, int x1, uint32_t* out) const {
    GatherColumns(source, x0, x1, size_t(mapping.maxY) + 1, [&](int x, SourcePos* at) { Sources(x, at); }, out);
  }
  // The source pixels of column x, rows 0..MaxY.
  void Sources(int x, SourcePos* at) const { SourceRows(x, 0, mapping.maxY + 1, at); }
  // Those of rows y0..y1-1 and their mirror rows about MirrorRow().
  void SourceRows(int x, int y0, int y1, SourcePos* at) const { DoubleSwirlColumnSources(mapping, x, y0, y1, at); }
  int MirrorRow() const { return mapping.left.centerY; }
};
using DoubleSwirlPixels = DoubleSwirlPixelsOf<PlanesView>;

// A preview source for PlotPreviewSources: a column of scan positions at a time.
struct DoubleSwirlPreviewSource {
  DoubleSwirlMapping mapping;
  SourcePos operator()(float u, float v) const { return DoubleSwirlSource(mapping, u, v); }
  void Column(float u, const float* v, size_t count, SourcePos* out) const {
    DoubleSwirlSources(mapping, u, v, count, out);
  }
};
