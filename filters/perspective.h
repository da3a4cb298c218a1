// 3D perspective: the picture as a plane turned away from the viewer about its centre row. The
// plane is compressed vertically by TiltFactor about CenterY (and flipped past edge-on), its
// upper rows are narrowed towards the vanishing column, and it darkens towards the back. The
// result is only as high as the compressed band, so it changes the size of the working picture.
//
// All arithmetic is float32, as C++ computes it with float values and float literals; only the
// powers of the slider values are taken in double and then stored as float32.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "document/planes.h"
#include "filters/fast_hooks.h"
#include "filters/frame.h"

// The four slider values s1..s4, 0..1.
struct PerspectiveParams {
  float depth = 0.4f;      // s1: DepthFactor = 1 + (3 s1)^4
  float tilt = 0.2f;       // s2: TiltFactor and TiltSign; above 0.5 the plane shows its back
  float vanishing = 0.2f;  // s3: the vanishing column MaxX * s3
  float light = 0.75f;     // s4: darkening towards the top of the plane
};

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& PerspectiveDeclaration();
PerspectiveParams PerspectiveParamsOf(const ParamValues& values);

float PerspectiveDepthFactor(float s1);
// 1 + (6 s2)^4 up to s2 = 0.5, 1 + (6 (1 - s2))^4 above: 1..82.
float PerspectiveTiltFactor(float s2);
// +1 up to s2 = 0.5 (upright), -1 above (upside down).
int PerspectiveTiltSign(float s2);
int PerspectiveVanishingSpan(float s3, int maxX);

struct PerspectiveMapping {
  int centerX = 0, centerY = 0, maxX = 0, maxY = 0;
  int depthDivisor = 1;  // max(1, MaxY): a picture one row high divides by 1
  float depthFactor = 1, tiltFactor = 1;
  int tiltSign = 1;
  int vanishingSpan = 0;
  float light = 0;
};
// CenterX = (MaxX + 1) / 2 and CenterY = (MaxY + 1) / 2.
PerspectiveMapping MakePerspectiveMapping(const PerspectiveParams& p, int maxX, int maxY);

// Everything of the mapping that depends only on the target row.
struct PerspectiveRowMap {
  bool visible = false;  // the source row lies in 0 < sy <= MaxY
  int row = 0;           // TruncToInt(sy)
  bool atDepth = false;  // t equals DepthFactor: every column reads CenterX
  float shift = 0, widen = 0;  // sx = (x - shift) * widen
  float light = 1;             // l: each colour channel C becomes TruncToInt(C * l)
};
PerspectiveRowMap PerspectiveRowOf(const PerspectiveMapping& m, float y);

// Source column of the target point x in a visible row, or -1 when it falls outside the picture
// (a NaN counts as outside).
inline int PerspectiveColumn(const PerspectiveMapping& m, const PerspectiveRowMap& r, float x) {
  const float sx = r.atDepth ? float(m.centerX) : (x - r.shift) * r.widen;
  return sx >= 0.0f && sx <= float(m.maxX) ? int(sx) : -1;
}

// C -> TruncToInt(C * l) for every byte value.
std::array<uint8_t, 256> PerspectiveLightTable(float light);

inline uint32_t PerspectiveLit(uint32_t argb, float l) {
  auto lit = [l](uint32_t c) { return uint32_t(float(c & 255) * l); };
  return (argb & 0xFF000000u) | lit(argb >> 16) << 16 | lit(argb >> 8) << 8 | lit(argb);
}

// The colour of the target point (x, y): the lit source pixel with its own alpha, or 0 (alpha 0,
// not plotted) for a point that shows nothing.
template <class Source>
uint32_t PerspectiveColour(const PerspectiveMapping& m, const Source& source, float x, float y) {
  const PerspectiveRowMap r = PerspectiveRowOf(m, y);
  if (!r.visible) return 0;
  const int column = PerspectiveColumn(m, r, x);
  if (column < 0) return 0;
  return PerspectiveLit(source.ARGB(SourcePos{column, r.row}), r.light);
}

// The picture rows that become the result: rows firstRow .. firstRow + height - 1 are result rows
// 0 .. height - 1.
struct PerspectiveBand {
  int firstRow = 0;
  int height = 1;
};
PerspectiveBand PerspectiveResultBand(const PerspectiveMapping& m);

// The result row of picture row y into out[0..MaxX]: equal to PerspectiveColour of each pixel,
// with the row's values and its light table made once.
template <class Source>
void PerspectiveRow(const PerspectiveMapping& m, const Source& source, int y, uint32_t* out) {
  const PerspectiveRowMap r = PerspectiveRowOf(m, float(y));
  const int w = m.maxX + 1;
  if (!r.visible) {
    for (int x = 0; x < w; ++x) out[x] = 0;
    return;
  }
  const std::array<uint8_t, 256> lit = PerspectiveLightTable(r.light);
  thread_local std::vector<int> columns;
  columns.resize(size_t(w));
  for (int x = 0; x < w; ++x) columns[size_t(x)] = PerspectiveColumn(m, r, float(x));
  for (int x = 0; x < w; ++x) {
    const int c = columns[size_t(x)];
    if (c < 0) {
      out[x] = 0;
      continue;
    }
    const uint32_t argb = source.ARGB(SourcePos{c, r.row});
    out[x] = (argb & 0xFF000000u) | uint32_t(lit[argb >> 16 & 255]) << 16 | uint32_t(lit[argb >> 8 & 255]) << 8 |
             lit[argb & 255];
  }
}

// The full-size pixel function for RenderFull over the result's rows, from the planes (the
// program) or the decoded pixmap (lumora-batch).
template <class Source>
struct PerspectivePixelsOf {
  static constexpr unsigned kFastHooks = kFillRow;
  PerspectiveMapping mapping;
  Source source;
  int firstRow = 0;
  uint32_t operator()(int x, int i) const {
    return PerspectiveColour(mapping, source, float(x), float(firstRow + i));
  }
  void FillRow(int i, uint32_t* out) const { PerspectiveRow(mapping, source, firstRow + i, out); }
};
using PerspectivePixels = PerspectivePixelsOf<PlanesView>;
static_assert(CheckFastHooks<PerspectivePixels>());
