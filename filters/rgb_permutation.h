// RGB permutation: each output channel k is a weighted mean of the three input channels, each of
// which may first be inverted:
//   I_c = (255 - v_c) * s_c + v_c * (1 - s_c)     (s_c: 0 unchanged .. 1 inverted)
//   out_k = trunc((w_k0 * I_R + w_k1 * I_G + w_k2 * I_B) / (w_k0 + w_k1 + w_k2))
// with the weights w_k the colour of picker k. The preview forms every product and sum in
// float32, the render in double. A picker colour of (0, 0, 0) has no mean: that channel is 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "filters/fast_hooks.h"

struct RGBPermutationParams {
  // Picker colour of output red, green, blue: the weights of the input red, green, blue.
  std::array<std::array<int, 3>, 3> weights = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}};
  std::array<float, 3> invert = {0, 0, 0};  // s_c of input red, green, blue
};

// The random setting the dialog draws from the program's generator: for each output channel in
// turn a basic picker colour (RandomInt(0, 11)), then its input's inversion (0 or 1 by
// RandomInt(0, 2) div 2).
RGBPermutationParams RandomRGBPermutation();

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& RGBPermutationDeclaration();
// A random setting (parameter random) or the colours and inversions given.
RGBPermutationParams RGBPermutationParamsOf(const ParamValues& values);

// Tables of the products w_kc * I_c(v) for every value v, in the precision T of the pass: the
// same bits as forming them pixel by pixel.
template <class T>
struct RGBPermutationTables {
  std::array<std::array<std::array<T, 256>, 3>, 3> product;  // [k][c][v]
  std::array<int, 3> sum;                                    // w_k0 + w_k1 + w_k2
  std::array<T, 3> reciprocal;                               // 1 / sum, 0 for a sum of 0
  // The products by input value, those of output red, green and blue side by side (and a spare
  // 0), so that one load gives an input's share in all three: byInput[c][v][k].
  alignas(32) std::array<std::array<std::array<T, 4>, 256>, 3> byInput;
  alignas(32) std::array<T, 4> reciprocals;
};

// trunc(mix / sum) limited to 0..255, mix >= 0 (the truncated quotient, formed as C++ forms it).
// In double the quotient is first estimated with the reciprocal: the estimate lies within
// 1e-12 of the exact quotient, so wherever it is further than 1e-9 from a whole number it
// truncates to the same value; near whole numbers the division decides.
template <class T>
inline int TruncatedMean(T mix, int sum, T reciprocal) {
  if constexpr (sizeof(T) == sizeof(double)) {
    const T estimate = mix * reciprocal;
    const int q = int(estimate);
    const T frac = estimate - T(q);
    if (q >= 0 && q < 255 && frac > T(1e-9) && frac < T(1) - T(1e-9)) return q;
  }
  const T mean = mix / T(sum);
  return mean > T(0) ? (mean < T(255) ? int(mean) : 255) : 0;
}

// The colour of a pass in precision T: double for the render (and lumora-batch), float for the
// preview.
template <class T>
struct RGBPermutationColourOf {
  static constexpr unsigned kFastHooks = sizeof(T) == sizeof(double) ? kChangeRun : 0u;
  RGBPermutationTables<T> t;
  // A run of pixels (the full render and lumora-batch), the same bytes as one by one.
  void ChangeRun(const uint32_t* in, uint32_t* out, size_t n) const
    requires(sizeof(T) == sizeof(double))
  {
    PermuteColours(*this, in, out, n);
  }
  uint32_t operator()(int, int, uint32_t argb) const {
    const size_t r = argb >> 16 & 255, g = argb >> 8 & 255, b = argb & 255;
    uint32_t out = argb & 0xFF000000u;
    for (size_t k = 0; k < 3; ++k) {
      if (t.sum[k] == 0) continue;
      const T mix = t.product[k][0][r] + t.product[k][1][g] + t.product[k][2][b];
      // A weighted mean of values in 0..255; the limits only hold off rounding.
      out |= uint32_t(TruncatedMean(mix, t.sum[k], t.reciprocal[k])) << (16 - 8 * k);
    }
    return out;
  }
};
using RGBPermutationColour = RGBPermutationColourOf<double>;
static_assert(CheckFastHooks<RGBPermutationColour>());

// out[i] = colour(0, 0, in[i]) for i < n, the three outputs of a pixel computed side by side.
void PermuteColours(const RGBPermutationColour& colour, const uint32_t* in, uint32_t* out, size_t n);
using RGBPermutationPreviewColour = RGBPermutationColourOf<float>;
RGBPermutationColour MakeRGBPermutationColour(const RGBPermutationParams& p);
RGBPermutationPreviewColour MakeRGBPermutationPreviewColour(const RGBPermutationParams& p);
