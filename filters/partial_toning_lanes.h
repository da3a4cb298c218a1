// Partial toning on four-lane degree math (filters/degree_math.h): the weight of PlainToneWeight
// and the toned pixels of whole runs, and the colour function made from them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/fast_hooks.h"
#include "filters/partial_toning.h"

// The pattern weight of PlainToneWeight on the lanes of degree_math.h, within about an ulp of the
// C library's functions and bit for bit the same for a point alone and beside others. The
// sectors' cosine is taken as that of a sum, cos(k * PatternAngle) * cos(k * t) -
// sin(k * PatternAngle) * sin(k * t) with k = 360 / SectorWidth and t the point's angle, within
// an ulp or so of the cosine of the sum: a point and its mirror image across the centre row then
// share all their work but a sign.
double ToneWeight(const ToningFrame& f, float x, float y);

// colour(x, y, argb) for the render, lumora-batch and (with float positions) the preview.
// Its hooks tone whole runs of pixels in place, four at a time, with the same bits as
// colour(x, y, argb) pixel by pixel.
struct PartialToningColour {
  static constexpr unsigned kFastHooks = kChangeColumn | kChangeRow | kChangeColumnPairs | kPatternColumn;
  ToningFrame f;
  uint32_t operator()(float x, float y, uint32_t argb) const { return TonePixel(f, ToneWeight(f, x, y), argb); }
  // Column x, rows 0 to h - 1.
  void ChangeColumn(int x, uint32_t* argb, int h) const;
  // Row y, x from 0 to w - 1.
  void ChangeRow(int y, uint32_t* row, int w) const;
  // Column x and its mirror image through the centre, column ColumnPairSum() - x, at once; -1
  // where the pattern has no such symmetry (sectors).
  int64_t ColumnPairSum() const;
  void ChangeColumnPair(int x, uint32_t* argb, uint32_t* mirror, int h) const;
  // The preview's scan positions (u, v[j]), j < count.
  void PatternColumn(float u, const float* v, size_t count, uint32_t* argb) const;
};
static_assert(CheckFastHooks<PartialToningColour>());
