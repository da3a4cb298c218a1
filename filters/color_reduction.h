// Colour reduction (posterisation): each of red, green and blue is snapped down to a multiple of
// its band width and raised by a common fraction of that width, limited to 255:
//   v' = min(255, (v div step) * step + offset). Alpha is kept.
#pragma once

#include <array>
#include <cstdint>

// Band width of a channel slider: 256 - value * 255 in double, truncated (1 at the top, 256 at
// the bottom).
int LevelStepFromSlider(float value);
// The band's offset: step * offset slider, in float32, truncated.
int LevelOffsetOf(int step, float offsetValue);

struct ColorReductionParams {
  std::array<int, 3> step = {1, 1, 1};    // LevelStep, R, G, B: 1..256
  std::array<int, 3> offset = {0, 0, 0};  // LevelOffset, R, G, B: 0..step
};
// Steps and their offsets for the offset slider's value.
ColorReductionParams MakeColorReduction(std::array<int, 3> steps, float offsetValue);

inline int ReduceChannel(int v, int step, int offset) {
  const int out = v / step * step + offset;
  return out < 255 ? out : 255;
}

// The mapping as three tables, the same values as ReduceChannel.
struct ColorReductionColour {
  std::array<std::array<uint8_t, 256>, 3> table;
  uint32_t operator()(int, int, uint32_t argb) const {
    return (argb & 0xFF000000u) | uint32_t(table[0][argb >> 16 & 255]) << 16 |
           uint32_t(table[1][argb >> 8 & 255]) << 8 | table[2][argb & 255];
  }
};
ColorReductionColour MakeColorReductionColour(const ColorReductionParams& p);

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& ColorReductionDeclaration();
ColorReductionColour ColorReductionOf(const ParamValues& values);
