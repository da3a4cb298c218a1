#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/concentric_lanes.h"
#include "filters/render.h"
#include "filters_fixture.h"
#include "platform/platform.h"

namespace {
ConcentricMapping Mapping(int maxX, int maxY, int cx, int cy, ConcentricWave wave, float a, float f) {
  return MakeConcentricMapping({cx, cy, wave, a, f}, maxX, maxY);
}
}  // namespace

TEST(Concentric, StartValuesFollowTheRingUnit) {
  struct Case {
    int maxX, maxY, q;
    float slider4;
  } cases[] = {
      {639, 479, 49, float(8.485281 / 49)},  // sqrt(319^2 + 239^2) / 8 = 49.8
      {4, 4, 0, 1.0f},                       // half diagonal below 8: q = 0, no division
      {40, 40, 3, 1.0f},                     // q below 9: the quotient is limited to 1
      {3999, 2999, 312, 0.1f},               // q above 84: limited to 0.1
  };
  for (const Case& c : cases) {
    const int q = ConcentricRingUnit(c.maxX, c.maxY);
    EXPECT_EQ(q, c.q) << c.maxX;
    EXPECT_EQ(ConcentricFrequencySliderStart(q), c.slider4) << c.maxX;
    const ConcentricParams sine = ConcentricStart(c.maxX, c.maxY, ConcentricWave::kSine);
    EXPECT_EQ(sine.centerX, c.maxX / 2);
    EXPECT_EQ(sine.amplitude, 0.3f * q);
    EXPECT_EQ(sine.frequency, float(double(c.slider4) * c.slider4 * 40.0));
    const ConcentricParams tangent = ConcentricStart(c.maxX, c.maxY, ConcentricWave::kTangent);
    EXPECT_EQ(tangent.amplitude, float(q / 4 + 0.3f * q * 2.0));
    EXPECT_EQ(tangent.frequency, float(c.slider4 * 8.0));
  }
}

// The lanes, the mirrored rows of a column and the formula with the platform's functions pick
// the same pixels, for every wave, centres inside and far outside, many turns of the wave.
TEST(Concentric, PicksThePixelsOfTheFormulaWithThePlatformsFunctions) {
  struct Case {
    int maxX, maxY, cx, cy;
    ConcentricWave wave;
    float a, f;
    float step;  // 1: whole pixels as the render; otherwise preview scan positions
  } cases[] = {
      {799, 599, 399, 299, ConcentricWave::kSine, 22.5f, 0.41f, 1.0f},
      {799, 599, 100, 550, ConcentricWave::kCosine, 74.0f, 40.0f, 1.0f},
      {799, 599, 399, 299, ConcentricWave::kTangent, 93.0f, 4.5f, 1.0f},  // F * r hits 90 at r = 20
      {799, 599, -2400, 3100, ConcentricWave::kTangent, 18.0f, 8.0f, 1.0f},
      {640, 480, 320, 240, ConcentricWave::kCosine, 33.3f, 1.7f, 2.7182817f},
      {3999, 2999, 1999, 1499, ConcentricWave::kSine, 93.6f, 0.4f, 9.9f},
      {41, 30, 20, 15, ConcentricWave::kTangent, 10.0f, 8.0f, 0.37f},
  };
  for (const Case& c : cases) {
    const ConcentricMapping m = Mapping(c.maxX, c.maxY, c.cx, c.cy, c.wave, c.a, c.f);
    std::vector<float> ys;
    for (float y = 0; y <= float(c.maxY); y += c.step) ys.push_back(y);
    std::vector<SourcePos> column(ys.size()), whole(size_t(c.maxY) + 1);
    int wrong = 0;
    for (float x = 0; x <= float(c.maxX); x += c.step) {
      ConcentricSources(m, x, ys.data(), ys.size(), column.data());
      if (c.step == 1.0f) ConcentricColumnSources(m, int(x), whole.data());
      for (size_t j = 0; j < ys.size(); ++j) {
        const SourcePos want = PlainConcentricSource(m, x, ys[j]);
        wrong += column[j].x != want.x || column[j].y != want.y;
        if (c.step == 1.0f) wrong += whole[j].x != want.x || whole[j].y != want.y;
      }
    }
    EXPECT_EQ(wrong, 0) << c.maxX << "x" << c.maxY << " wave " << int(c.wave) << " f " << c.f;
  }
}

// F * r = 90 degrees: the platform's tangent there is 1.6e16, not infinite. The point straight
// below the centre (cos theta = 6e-17) then lands about A pixels right of the centre; an infinite
// tangent would give 0 * inf = NaN and column 0.
TEST(Concentric, TangentAtItsPoleStaysFinite) {
  const float a = ConcentricAmplitude(ConcentricWave::kTangent, 20, 0.3f);  // 5 + 12 = 17
  const ConcentricMapping m = Mapping(99, 99, 50, 50, ConcentricWave::kTangent, a,
                                      ConcentricFrequency(ConcentricWave::kTangent, 0.5625f));
  ASSERT_EQ(m.f, 4.5);
  const SourcePos below = ConcentricSource(m, 50.0f, 70.0f);
  EXPECT_EQ(below.x, PlainConcentricSource(m, 50.0f, 70.0f).x);
  EXPECT_EQ(below.x, 50 + 17);
  EXPECT_EQ(below.y, 99);  // pushed out to the edge
  EXPECT_EQ(ConcentricSource(m, 70.0f, 50.0f).x, 99);
  EXPECT_EQ(ConcentricSource(m, 30.0f, 50.0f).x, 0);
}

TEST(Concentric, ZeroAmplitudeKeepsThePictureAndTheCosineCentreLooksAtA) {
  // q = 0 (tiny picture) gives A = 0 for every wave; A = 0 leaves every point in place up to the
  // truncation of a position just below a whole number.
  for (ConcentricWave wave : {ConcentricWave::kSine, ConcentricWave::kCosine, ConcentricWave::kTangent}) {
    const ConcentricParams p = ConcentricStart(5, 4, wave);
    EXPECT_EQ(p.amplitude, 0.0f);
    for (const ConcentricMapping& m : {MakeConcentricMapping(p, 5, 4), Mapping(60, 41, 20, 33, wave, 0.0f, 3.3f)})
      for (int x = 0; x <= m.maxX; ++x)
        for (int y = 0; y <= m.maxY; ++y) {
          const SourcePos s = ConcentricSource(m, float(x), float(y));
          ASSERT_TRUE((s.x == x || s.x == x - 1) && (s.y == y || s.y == y - 1)) << x << "," << y;
        }
  }
  // Cosine: the centre pixel (theta = 0) takes the pixel A to its right.
  EXPECT_EQ(ConcentricSource(Mapping(99, 99, 40, 50, ConcentricWave::kCosine, 7.9f, 1.0f), 40.0f, 50.0f).x, 47);
}

TEST(Concentric, TinyPicturesAndFarCentresStayInside) {
  struct Case {
    int maxX, maxY, cx, cy;
  } cases[] = {{0, 0, 0, 0}, {0, 8, 0, 4}, {8, 0, 4, 0}, {40, 30, -70000, 70000}, {40, 30, 20, -900}};
  for (const Case& c : cases)
    for (ConcentricWave wave : {ConcentricWave::kSine, ConcentricWave::kCosine, ConcentricWave::kTangent}) {
      Planes planes = CoordinatePlanes(c.maxX, c.maxY);
      const ConcentricPixels pixels{Mapping(c.maxX, c.maxY, c.cx, c.cy, wave, 300.0f, 7.0f), planes.View()};
      RenderOutput out = RenderFull(c.maxX, c.maxY, pixels);
      ASSERT_TRUE(out.pixmap);
      for (int x = 0; x <= c.maxX; ++x)
        for (int y = 0; y <= c.maxY; ++y) {
          const SourcePos s = CoordinateOf(ReadPixel(out.pixmap, x, y));
          const SourcePos want = PlainConcentricSource(pixels.mapping, float(x), float(y));
          ASSERT_TRUE(s.x == want.x && s.y == want.y) << c.maxX << "x" << c.maxY << " at " << x << "," << y;
        }
    }
}
