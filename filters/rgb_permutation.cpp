#include "filters/rgb_permutation.h"

#include "controls/color_picker.h"
#include "platform/platform.h"

RGBPermutationParams RandomRGBPermutation() {
  RGBPermutationParams p;
  for (size_t k = 0; k < 3; ++k) {
    const size_t i = size_t(RandomInt(0, 11));
    p.weights[k] = {kPickerBasicRed[i], kPickerBasicGreen[i], kPickerBasicBlue[i]};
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
      const T inverted = T(255 - v) * s + T(v) * (T(1) - s);
      for (size_t k = 0; k < 3; ++k) t.product[k][c][size_t(v)] = T(p.weights[k][c]) * inverted;
    }
  }
  for (size_t k = 0; k < 3; ++k) {
    t.sum[k] = p.weights[k][0] + p.weights[k][1] + p.weights[k][2];
    t.reciprocal[k] = t.sum[k] != 0 ? T(1) / T(t.sum[k]) : T(0);
  }
  return t;
}
}  // namespace

RGBPermutationColour MakeRGBPermutationColour(const RGBPermutationParams& p) {
  return {MakeTables<double>(p)};
}

RGBPermutationPreviewColour MakeRGBPermutationPreviewColour(const RGBPermutationParams& p) {
  return {MakeTables<float>(p)};
}
