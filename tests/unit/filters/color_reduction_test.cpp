// Colour reduction: its channel mapping, on single colours.
#include <gtest/gtest.h>

#include "filters/color_reduction.h"
#include "platform/platform.h"

namespace {

uint32_t Argb(int a, int r, int g, int b) {
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

TEST(ColorReduction, StepsAndOffsetsFromTheSliders) {
  struct Case {
    float value;
    int step;
  };
  // 256 - value * 255 in double: 0.2f gives 204.99999..., not the 205 of float32.
  for (Case c : {Case{1.0f, 1}, {0.0f, 256}, {0.2f, 204}, {0.5f, 128}, {0.02f, 250}})
    EXPECT_EQ(LevelStepFromSlider(c.value), c.step) << c.value;
  struct OffsetCase {
    int step;
    float value;
    int offset;
  };
  // step * value in float32: 10 * 0.7f rounds to 7 (6.9999998... in double).
  for (OffsetCase c : {OffsetCase{256, 1.0f, 256}, {128, 0.5f, 64}, {10, 0.7f, 7}, {1, 0.99f, 0}, {1, 1.0f, 1}})
    EXPECT_EQ(LevelOffsetOf(c.step, c.value), c.offset) << c.step << " " << c.value;
}

TEST(ColorReduction, MappingSnapsRaisesAndLimits) {
  struct Case {
    std::array<int, 3> steps;
    float offset;
    uint32_t in, out;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{1, 1, 1}, 0.0f, Argb(200, 1, 128, 255), Argb(200, 1, 128, 255)},   // identity
           {{256, 1, 1}, 0.0f, Argb(255, 255, 7, 9), Argb(255, 0, 7, 9)},       // one band: 0
           {{256, 256, 256}, 1.0f, Argb(0, 3, 100, 255), Argb(0, 255, 255, 255)},  // 256 limited
           {{1, 1, 1}, 1.0f, Argb(17, 0, 254, 255), Argb(17, 1, 255, 255)},     // +1, 255 stays
           {{64, 50, 3}, 0.5f, Argb(255, 200, 149, 100), Argb(255, 224, 125, 100)},
       }) {
    const ColorReductionColour colour = MakeColorReductionColour(MakeColorReduction(c.steps, c.offset));
    EXPECT_EQ(colour(0, 0, c.in), c.out) << std::hex << c.in;
  }
  // The tables hold the plain formula for every step and value.
  for (int step = 1; step <= 256; ++step)
    for (float offset : {0.0f, 0.37f, 1.0f}) {
      const ColorReductionParams p = MakeColorReduction({step, step, step}, offset);
      const ColorReductionColour colour = MakeColorReductionColour(p);
      for (int v = 0; v < 256; ++v)
        ASSERT_EQ(colour.table[1][size_t(v)], std::min(255, v / step * step + p.offset[1]))
            << step << " " << offset << " " << v;
    }
}

}  // namespace
