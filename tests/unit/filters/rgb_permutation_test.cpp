// RGB permutation: its channel mapping, on single colours.
#include <gtest/gtest.h>

#include "filters/rgb_permutation.h"
#include "filters_fixture.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

RGBPermutationParams Permutation(std::array<std::array<int, 3>, 3> w, std::array<float, 3> s = {0, 0, 0}) {
  RGBPermutationParams p;
  p.weights = w;
  p.invert = s;
  return p;
}

TEST(RGBPermutation, PermutesInvertsAndMixes) {
  const std::array<int, 3> R = {255, 0, 0}, G = {0, 255, 0}, B = {0, 0, 255};
  struct Case {
    RGBPermutationParams p;
    uint32_t in, out;
  };
  for (const Case& c : std::initializer_list<Case>{
           {Permutation({R, G, B}), Argb(90, 1, 128, 255), Argb(90, 1, 128, 255)},
           {Permutation({R, G, B}, {1, 1, 1}), Argb(255, 1, 128, 255), Argb(255, 254, 127, 0)},
           // Blue, red, green: blue moves into red, red into green, green into blue.
           {Permutation({B, R, G}), Argb(255, 10, 20, 30), Argb(255, 30, 10, 20)},
           // Equal weights of red and green, whatever their brightness: their mean.
           {Permutation({{{255, 255, 0}, {1, 1, 0}, B}}), Argb(255, 10, 21, 30), Argb(255, 15, 15, 30)},
           // Half inverted: a constant 127.5, truncated.
           {Permutation({R, G, B}, {0.5f, 0, 0}), Argb(255, 0, 5, 6), Argb(255, 127, 5, 6)},
           {Permutation({R, G, B}, {0.5f, 0, 0}), Argb(255, 255, 5, 6), Argb(255, 127, 5, 6)},
           // A black picker colour has no mean: its channel is 0.
           {Permutation({{{0, 0, 0}, G, B}}), Argb(255, 200, 5, 6), Argb(255, 0, 5, 6)},
       }) {
    EXPECT_EQ(MakeRGBPermutationColour(c.p)(0, 0, c.in), c.out) << std::hex << c.in << " -> " << c.out;
    EXPECT_EQ(MakeRGBPermutationPreviewColour(c.p)(0, 0, c.in), c.out) << std::hex << c.in;
  }
}

// The preview forms its products and sums in float32, the render in double: mostly the same
// bytes, here and there one less or more.
TEST(RGBPermutation, PreviewInFloatRenderInDouble) {
  const RGBPermutationParams p = Permutation({{{255, 128, 0}, {3, 7, 11}, {0, 0, 255}}}, {0.3f, 0.6f, 0.1f});
  const RGBPermutationColour render = MakeRGBPermutationColour(p);
  const RGBPermutationPreviewColour preview = MakeRGBPermutationPreviewColour(p);
  int differ = 0;
  for (int r = 0; r < 256; ++r)
    for (int g = 0; g < 256; ++g) {
      const uint32_t in = Argb(255, r, g, (r * 7 + g) & 255);
      const uint32_t a = render(0, 0, in), b = preview(0, 0, in);
      for (int shift : {0, 8, 16}) {
        const int d = int(a >> shift & 255) - int(b >> shift & 255);
        ASSERT_LE(std::abs(d), 1) << r << "," << g;
        differ += d != 0;
      }
    }
  EXPECT_GT(differ, 0);
  // A render channel is the double mean, truncated: 3 * I_R + 7 * I_G + 11 * I_B over 21.
  const double ir = (255 - 100) * double(0.3f) + 100 * (1.0 - double(0.3f));
  const double ig = (255 - 50) * double(0.6f) + 50 * (1.0 - double(0.6f));
  const double ib = (255 - 20) * double(0.1f) + 20 * (1.0 - double(0.1f));
  EXPECT_EQ(int(render(0, 0, Argb(255, 100, 50, 20)) >> 8 & 255), int((3 * ir + 7 * ig + 11 * ib) / 21));
}

// The render's quotient comes from a reciprocal where that is safe; it must truncate like the
// plain division everywhere, also where the mean is a whole number: pixel by pixel and in runs.
TEST(RGBPermutation, RenderEqualsThePlainDoubleFormula) {
  const std::array<std::array<std::array<int, 3>, 3>, 4> weights = {{
      {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}},
      {{{255, 255, 0}, {1, 1, 1}, {128, 0, 255}}},
      {{{7, 200, 33}, {255, 128, 0}, {0, 128, 255}}},
      {{{3, 3, 3}, {254, 1, 0}, {100, 100, 50}}},
  }};
  for (const auto& w : weights)
    for (std::array<float, 3> s : {std::array<float, 3>{0, 0, 0}, {1, 1, 1}, {0.5f, 0.3f, 0.77f}}) {
      const RGBPermutationColour render = MakeRGBPermutationColour(Permutation(w, s));
      std::vector<uint32_t> pixels, plainRun;
      int wrong = 0;
      for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g) {
          const int b = (r * 7 + g * 13) & 255;
          const int in[3] = {r, g, b};
          uint32_t plain = 0xFF000000u;
          for (size_t k = 0; k < 3; ++k) {
            double mix = 0;
            for (size_t c = 0; c < 3; ++c)
              mix = mix + w[k][c] * ((255 - in[c]) * double(s[c]) + in[c] * (1.0 - double(s[c])));
            const double mean = (1.0 * mix) / (w[k][0] + w[k][1] + w[k][2]);
            plain |= uint32_t(int(std::max(0.0, std::min(255.0, mean)))) << (16 - 8 * k);
          }
          wrong += render(0, 0, Argb(255, r, g, b)) != plain;
          pixels.push_back(Argb(255, r, g, b));
          plainRun.push_back(plain);
        }
      EXPECT_EQ(wrong, 0) << w[1][0] << " " << s[2];
      std::vector<uint32_t> run(pixels.size());
      PermuteColours(render, pixels.data(), run.data(), pixels.size());
      EXPECT_EQ(run, plainRun) << w[1][0] << " " << s[2];
    }
}

// The random setting draws, in this order: colour 0, inversion 0, colour 1, inversion 1,
// colour 2, inversion 2; a colour is one of the twelve basic colours, an inversion 1 for a draw
// of 2 out of 0..2.
TEST(RGBPermutation, RandomSettingFollowsTheDrawOrder) {
  const std::array<std::array<int, 3>, 12> basic = {{{255, 0, 128}, {255, 0, 0}, {255, 128, 0}, {255, 255, 0},
                                                     {128, 255, 0}, {0, 255, 0}, {0, 255, 128}, {0, 255, 255},
                                                     {0, 128, 255}, {0, 0, 255}, {128, 0, 255}, {255, 0, 255}}};
  for (int seed : {1, 42, 123456}) {
    SeedRandom(seed);
    std::array<int, 6> draws;
    for (size_t i = 0; i < 6; ++i) draws[i] = RandomInt(0, i % 2 ? 2 : 11);
    SeedRandom(seed);
    const RGBPermutationParams p = RandomRGBPermutation();
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(p.weights[k], basic[size_t(draws[2 * k])]) << seed << " " << k;
      EXPECT_EQ(p.invert[k], draws[2 * k + 1] == 2 ? 1.0f : 0.0f) << seed << " " << k;
    }
  }
  ResetPlatform();
}

}  // namespace
