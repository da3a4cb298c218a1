/*
 * Turns slider positions into band widths and offsets, and precomputes the per-channel 256-entry
 * tables that the colour function reads.
 */
#include "filters/color_reduction.h"

#include "platform/platform.h"

// A position of 0.5 gives 256 - 127.5 = 128.5, truncated to 128.
int LevelStepFromSlider(float value) { return TruncToInt(256.0 - value * 255.0); }

int LevelOffsetOf(int step, float offsetValue) { return TruncToInt(float(step) * offsetValue); }

ColorReductionParams MakeColorReduction(std::array<int, 3> steps, float offsetValue) {
  ColorReductionParams p;
  for (size_t c = 0; c < 3; ++c) {
    p.step[c] = steps[c];
    p.offset[c] = LevelOffsetOf(steps[c], offsetValue);
  }
  return p;
}

ColorReductionColour MakeColorReductionColour(const ColorReductionParams& p) {
  ColorReductionColour colour{};
  for (size_t c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) colour.table[c][size_t(v)] = uint8_t(ReduceChannel(v, p.step[c], p.offset[c]));
  return colour;
}
