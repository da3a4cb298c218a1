/*
 * Builds the lookup tables of an RGB permutation from its parameters, in float for the preview or
 * double for the render, and runs the double tables over runs of pixels. MakeTables forms every
 * weighted product once per input value and also lays them out by input value, so that PermuteRun
 * gets the three output mixes of a pixel from three vector loads and one sum. RandomRGBPermutation
 * draws the dialog's random setting.
 */
#include "filters/rgb_permutation.h"

#include <cstring>

#include "controls/color_picker.h"
#include "filters/degree_math.h"
#include "platform/platform.h"

RGBPermutationParams RandomRGBPermutation() {
  RGBPermutationParams p;
  for (size_t k = 0; k < 3; ++k) {
    const size_t i = size_t(RandomInt(0, 11));
    p.weights[k] = {kPickerBasicRed[i], kPickerBasicGreen[i], kPickerBasicBlue[i]};
    // The integer division gives 0 for draws of 0 and 1 and gives 1 for a draw of 2, so each
    // inversion is fully off or fully on.
    p.invert[k] = float(RandomInt(0, 2) / 2);
  }
  return p;
}

namespace {
template <class T>
RGBPermutationTables<T> MakeTables(const RGBPermutationParams& p) {
  RGBPermutationTables<T> t;
  for (size_t c = 0; c < 3; ++c) {
    const T s = T(p.invert[c]);
    for (int v = 0; v < 256; ++v) {
      // Blends the value with its inverse; for example v = 55 and s = 0.5 give 200 * 0.5 + 55 *
      // 0.5 = 127.5.
      const T inverted = T(255 - v) * s + T(v) * (T(1) - s);
      for (size_t k = 0; k < 3; ++k) t.product[k][c][size_t(v)] = T(p.weights[k][c]) * inverted;
    }
  }
  for (size_t k = 0; k < 3; ++k) {
    t.sum[k] = p.weights[k][0] + p.weights[k][1] + p.weights[k][2];
    // A sum of 0 gets reciprocal 0, so its estimate is 0 and it is settled by the division
    // fallback.
    t.reciprocal[k] = t.sum[k] != 0 ? T(1) / T(t.sum[k]) : T(0);
  }
  for (size_t c = 0; c < 3; ++c)
    for (size_t v = 0; v < 256; ++v) t.byInput[c][v] = {t.product[0][c][v], t.product[1][c][v], t.product[2][c][v], T(0)};
  t.reciprocals = {t.reciprocal[0], t.reciprocal[1], t.reciprocal[2], T(0)};
  return t;
}

using Lanes = double __attribute__((vector_size(32)));
using Whole = int32_t __attribute__((vector_size(16)));

DEGREE_MATH_INLINE Lanes Load(const std::array<double, 4>& v) {
  Lanes l;
  std::memcpy(&l, v.data(), sizeof l);
  return l;
}

// Each lane adds, multiplies and divides as the plain form does. Where no whole number lies
// within 1e-9 of an estimate (the estimates lie within 1e-12 of the exact quotients; an empty
// output's is 0), the two truncations agree and truncating the estimate truncates the quotient;
// elsewhere the division decides (an empty output's 0 / 0 fails both limits and gives 0).
LUMORA_VECTOR_CLONES void PermuteRun(const RGBPermutationColour& colour, const uint32_t* in, uint32_t* out,
                                     size_t n) {
  const RGBPermutationTables<double>& t = colour.t;
  const Lanes reciprocals = Load(t.reciprocals);
  // The spare lane divides by 1.0, so the fallback computes 0 / 1 for it instead of 0 / 0.
  const Lanes sums = {double(t.sum[0]), double(t.sum[1]), double(t.sum[2]), 1.0};
  for (size_t i = 0; i < n; ++i) {
    const uint32_t argb = in[i];
    const Lanes mix = Load(t.byInput[0][argb >> 16 & 255]) + Load(t.byInput[1][argb >> 8 & 255]) +
                      Load(t.byInput[2][argb & 255]);
    const Lanes estimate = mix * reciprocals;
    // Truncating the estimate minus and plus 1e-9: equal results mean no whole number lies in
    // between; for example 99.9999999995 gives 99 and 100 and so falls back.
    Whole q = __builtin_convertvector(estimate - 1e-9, Whole);
    const Whole high = __builtin_convertvector(estimate + 1e-9, Whole);
    // Lane comparisons give all-ones or 0, so & combines them. The check high < 255 sends values
    // that need the 255 limit to the fallback.
    const Whole sure = (q == high) & (high < 255);
    // If any of the three lanes is unsure, all three are recomputed by division.
    if (!(sure[0] & sure[1] & sure[2])) {
      const Lanes mean = mix / sums;
      // A NaN mean (from 0 / 0) fails mean > 0 and becomes 0.
      q = __builtin_convertvector(mean > 0.0 ? (mean < 255.0 ? mean : Lanes{} + 255.0) : Lanes{}, Whole);
    }
    out[i] = (argb & 0xFF000000u) | uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | uint32_t(q[2]);
  }
}
}  // namespace

// The entry point that ChangeRun calls; PermuteRun itself stays inside the unnamed namespace.
void PermuteColours(const RGBPermutationColour& colour, const uint32_t* in, uint32_t* out, size_t n) {
  PermuteRun(colour, in, out, n);
}

RGBPermutationColour MakeRGBPermutationColour(const RGBPermutationParams& p) {
  return {MakeTables<double>(p)};
}

RGBPermutationPreviewColour MakeRGBPermutationPreviewColour(const RGBPermutationParams& p) {
  return {MakeTables<float>(p)};
}
