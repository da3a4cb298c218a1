// Partial toning: the slider rules, the pattern weights at worked points and the toning of a pixel.
#include <gtest/gtest.h>

#include <cmath>

#include "filters/partial_toning.h"
#include "platform/platform.h"

namespace {

// Packs four channels into 0xAARRGGBB; each argument must be 0..255, since a larger value is not
// masked and would spill into the next channel's byte.
uint32_t Argb(int a, int r, int g, int b) {
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

TEST(PartialToning, SliderRules) {
  // Centre x in float arithmetic: 0.45 of MaxX 640 is 288 (double would give 287); centre y in
  // double: slider 0.3 of MaxY 10 is row 6 (float would give 7).
  struct CentreCase {
    float value;
    int max, x, y;
  };
  // The y centre counts from the bottom: slider 0 gives row max and slider 1 gives row 0 (99 and 0
  // for max 99), while x runs the other way; a max of 0 pins both to 0.
  for (CentreCase c : {CentreCase{0.45f, 640, 288, 352}, {0.3f, 10, 3, 6}, {0.0f, 99, 0, 99}, {1.0f, 99, 99, 0},
                       {0.5f, 0, 0, 0}}) {
    EXPECT_EQ(ToningCenterX(c.value, c.max), c.x) << c.value << " " << c.max;
    EXPECT_EQ(ToningCenterY(c.value, c.max), c.y) << c.value << " " << c.max;
  }
  // Sector widths: the divisors of 360 from 180 (slider at the bottom) to 3 (at the top).
  struct SizeCase {
    float value;
    int sectorWidth;
    float scale;
  };
  // The scales follow 0.01 + 30 * value², and the exact float equality fixes the arithmetic: for
  // 0.9 the square is taken in float32 before the sum in double is narrowed back to float.
  for (SizeCase c : {SizeCase{0.0f, 180, 0.01f}, {1.0f, 3, 30.01f}, {0.5f, 18, float(0.01 + 7.5)},
                     {0.125f, 72, float(0.01 + 30 * 0.015625)}, {0.9f, 4, float(0.01 + 30 * (0.9f * 0.9f))}})
  {
    EXPECT_EQ(ToningSectorWidth(c.value), c.sectorWidth) << c.value;
    EXPECT_EQ(ToningPatternScale(c.value), c.scale) << c.value;
  }
  // The three points fit strength = 2 * value - 1, so the centre of the slider is neutral.
  EXPECT_EQ(ToningStrength(0.5f), 0.0f);
  EXPECT_EQ(ToningStrength(1.0f), 1.0f);
  EXPECT_EQ(ToningStrength(0.0f), -1.0f);
  // The tone is the complement for strength >= 0, the colour itself for a negative strength.
  EXPECT_EQ(ToningTone({0, 100, 255}, 0.0f), (std::array<int, 3>{255, 155, 0}));
  // The switch is at zero: strength 0 already gives the complement (255 - 100 = 155), and only a
  // negative strength keeps the colour.
  EXPECT_EQ(ToningTone({0, 100, 255}, -0.01f), (std::array<int, 3>{0, 100, 255}));
  // Both centre values match a slider of 0.45: 288 on x, and 480 - 216 = 264 on y.
  const PartialToningParams start = PartialToningStart(640, 480);
  EXPECT_EQ(start.centerX, 288);
  EXPECT_EQ(start.centerY, 264);
  EXPECT_EQ(start.pattern, ToningPattern::kRings);
  EXPECT_EQ(ToningTone(start.leftColour, start.leftStrength), (std::array<int, 3>{255, 128, 0}));
  EXPECT_EQ(ToningTone(start.rightColour, start.rightStrength), (std::array<int, 3>{255, 255, 255}));
}

// Puts the pattern centre at (50, 40), which every worked point in the next test is placed around;
// every other field keeps its default.
PartialToningParams Pattern(ToningPattern pattern, float angle, float sizeValue) {
  PartialToningParams p;
  p.pattern = pattern;
  p.centerX = 50;
  p.centerY = 40;
  p.angle = angle;
  p.sizeValue = sizeValue;
  return p;
}

TEST(PartialToning, WeightsAtWorkedPoints) {
  // size 0.125: 0.47875 degrees per pixel. A half period is 180 / 0.47875 = 375.98 pixels.
  const float half = 180 / ToningPatternScale(0.125f);
  struct Case {
    const char* what;
    ToningPattern pattern;
    float angle, x, y;
    double w;
  };
  // The rings cases fit w = 0.5 * (1 + cos(scale * distance)): a quarter period gives cos 90° and
  // so 0.5. The diagonal case splits that distance over both axes to show that only distance
  // counts. Bands ignore the coordinate along their axis (x 900 or -300 at angle 0). Checks return
  // to 1 when both axes are a half period off.
  for (const Case& c : std::initializer_list<Case>{
           {"rings: the centre", ToningPattern::kRings, 0, 50, 40, 1.0},
           {"rings: a half period away", ToningPattern::kRings, 0, 50 + half, 40, 0.0},
           {"rings: a quarter period, diagonally", ToningPattern::kRings, 0, 50 + half / 2 / std::sqrt(2.0f),
            40 - half / 2 / std::sqrt(2.0f), 0.5},
           {"bands: on the horizontal axis", ToningPattern::kBands, 0, 900, 40, 1.0},
           {"bands: a half period below it", ToningPattern::kBands, 0, -300, 40 + half, 0.0},
           {"bands: on the vertical axis", ToningPattern::kBands, 90, 50, -700, 1.0},
           {"bands: a half period beside it", ToningPattern::kBands, 90, 50 - half, 13, 0.0},
           {"checks: on both axes", ToningPattern::kChecks, 0, 50, 40, 1.0},
           {"checks: a half period off one", ToningPattern::kChecks, 0, 50 + half, 40, 0.0},
           {"checks: a half period off both", ToningPattern::kChecks, 0, 50 + half, 40 + half, 1.0},
           {"checks: a quarter period off one", ToningPattern::kChecks, 0, 50, 40 + half / 2, 0.5},
           // Size 0.7: 40 sectors of 9 degrees, w = 0.5 * (1 - cos(40 * (angle + direction to the
           // centre))).
           {"sectors: along +x", ToningPattern::kSectors, 0, 90, 40, 0.0},
           {"sectors: half a sector on", ToningPattern::kSectors, 0, 50 + 40 * std::cos(4.5f * 3.14159265f / 180),
            40 + 40 * std::sin(4.5f * 3.14159265f / 180), 1.0},
           {"sectors: turned by half a sector", ToningPattern::kSectors, 4.5f, 90, 40, 1.0},
           {"sectors: along -x", ToningPattern::kSectors, 0, 10, 40, 0.0},
           {"sectors: just above the +-180 seam", ToningPattern::kSectors, 0, 90, 39.99f, 0.0},
           {"sectors: just below it", ToningPattern::kSectors, 0, 90, 40.01f, 0.0},
       }) {
    // Sectors use size 0.7 (width 9) as their comment states; every other pattern uses size 0.125,
    // whose half period the cases are built from.
    const float size = c.pattern == ToningPattern::kSectors ? 0.7f : 0.125f;
    const ToningFrame f = MakeToningFrame(Pattern(c.pattern, c.angle, size));
    // The tolerance of 2e-3 absorbs the float rounding of points such as 50 + half and of the
    // trigonometry.
    EXPECT_NEAR(ToneWeight(f, c.x, c.y), c.w, 2e-3) << c.what;
  }
}

// Over two laps each sector gives one peak, so the count must be 720 / width: size 0 (width 180)
// gives 4, and size 1 (width 3) gives 240.
TEST(PartialToning, SectorsRepeatAroundTheCentreWithoutASeam) {
  for (float size : {0.0f, 0.3f, 0.9f, 1.0f}) {
    const int width = ToningSectorWidth(size);
    const ToningFrame f = MakeToningFrame(Pattern(ToningPattern::kSectors, 17, size));
    int maxima = 0;
    // The -1 sentinels keep the first two samples from counting as a peak, through the
    // beforePrevious >= 0 check.
    double previous = -1, beforePrevious = -1;
    // Around a circle of radius 300 in 0.25 degree steps, counting local maxima (two rounds so
    // that the seam at 180 degrees is inside the count).
    const int steps = 2 * 360 * 4;
    for (int i = 0; i <= steps; ++i) {
      const double t = i * 0.25 * 3.14159265358979 / 180;
      const double w = ToneWeight(f, float(50 + 300 * std::cos(t)), float(40 + 300 * std::sin(t)));
      // A peak counts where the previous sample rose above the one before it and is not below the
      // current one, so a flat top of two equal samples counts once.
      if (previous > beforePrevious && previous >= w && beforePrevious >= 0) ++maxima;
      beforePrevious = previous;
      previous = w;
    }
    EXPECT_EQ(maxima, 2 * 360 / width) << size;
  }
}

TEST(PartialToning, TonesAPixel) {
  struct Case {
    const char* what;
    float left, right;  // strengths
    std::array<int, 3> leftColour, rightColour;
    double w;
    uint32_t in, out;
  };
  // The start strength of slider 0.4 is used below to pin down the float32 arithmetic of
  // TonePixel.
  const float startLeft = ToningStrength(0.4f);  // -0.199999988
  // In the w = 0 case only the right side acts; its negative strength makes the tone the colour
  // itself, which is added: 100 + 10, 100 + 20 and 100 + 30. The alpha byte passes through
  // unchanged in every case.
  for (const Case& c : std::initializer_list<Case>{
           {"both strengths 0: unchanged", 0, 0, {0, 0, 0}, {255, 255, 255}, 0.3, Argb(9, 10, 200, 77),
            Argb(9, 10, 200, 77)},
           {"strength 1, black: w = 1 turns black", 1, 0.6f, {0, 0, 0}, {0, 0, 0}, 1.0, Argb(128, 90, 200, 255),
            Argb(128, 0, 0, 0)},
           {"strength 1, white: w = 1 unchanged", 1, 0, {255, 255, 255}, {0, 0, 0}, 1.0, Argb(255, 90, 200, 255),
            Argb(255, 90, 200, 255)},
           {"strength -1, white: w = 1 turns white", -1, 0, {255, 255, 255}, {0, 0, 0}, 1.0,
            Argb(0, 90, 0, 254), Argb(0, 255, 255, 255)},
           {"right colour where w = 0", 0.5f, -1, {0, 0, 0}, {10, 20, 30}, 0.0, Argb(1, 100, 100, 100),
            Argb(1, 110, 120, 130)},
           {"half and half", 1, 1, {55, 255, 155}, {255, 55, 155}, 0.5, Argb(2, 200, 200, 200),
            Argb(2, 100, 100, 100)},
           // v = P - a * LeftTone in float: 1 + 0.199999988 * 5 is 2 in float32, 1.99999994 in double.
           {"float arithmetic", startLeft, 0.6f, {5, 10, 40}, {0, 0, 0}, 1.0, Argb(255, 1, 1, 1),
            Argb(255, 2, 3, 9)},
       }) {
    // Only the strengths and colours are set, because TonePixel takes the weight w directly
    // instead of deriving it from a position and pattern.
    PartialToningParams p;
    p.leftStrength = c.left;
    p.rightStrength = c.right;
    p.leftColour = c.leftColour;
    p.rightColour = c.rightColour;
    EXPECT_EQ(TonePixel(MakeToningFrame(p), c.w, c.in), c.out) << c.what << std::hex << " " << c.in;
  }
}

}  // namespace
