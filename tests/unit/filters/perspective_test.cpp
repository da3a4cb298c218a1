#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/perspective.h"
#include "filters/render.h"
#include "filters_fixture.h"
#include "platform/platform.h"

namespace {
// The mapping and the light written out plainly, per point, with float32 values and float
// literals throughout (the powers of the slider values in double).
uint32_t Plain(const PerspectiveParams& p, const PlanesView& planes, float x, float y) {
  const int maxX = planes.maxX, maxY = planes.maxY, divisor = std::max(1, maxY);
  const int centerX = (maxX + 1) / 2, centerY = (maxY + 1) / 2;
  const float depthFactor = float(1.0 + std::pow(3.0 * p.depth, 4.0));
  const float tiltFactor = p.tilt > 0.5f ? float(1.0 + std::pow(6.0 * (1.0 - p.tilt), 4.0))
                                         : float(1.0 + std::pow(6.0 * p.tilt, 4.0));
  const int tiltSign = p.tilt > 0.5f ? -1 : 1;
  const int span = TruncToInt(2 * maxX * p.vanishing);
  const float sy = centerY + tiltSign * tiltFactor * (y - centerY);
  const float t = (maxY - sy) / divisor;
  float sx;
  if (t == depthFactor)
    sx = float(centerX);
  else
    sx = (x - span * t / (2.0f * depthFactor)) * (depthFactor / (depthFactor - t));
  if (!(sx >= 0 && sx <= maxX && sy > 0 && sy <= maxY)) return 0;
  const float l = (1.0f - p.light) + p.light * sy / divisor;
  const uint32_t c = planes.ARGB(TruncToInt(sx), TruncToInt(sy));
  auto lit = [&](int shift) { return uint32_t(TruncToInt((c >> shift & 255) * l)) << shift; };
  return (c & 0xFF000000u) | lit(16) | lit(8) | lit(0);
}
}  // namespace

TEST(Perspective, FactorsFromTheSliders) {
  const float start = float(1.0 + std::pow(1.2000000178813934, 4.0));  // 1 + 1.2^4 from 0.4f
  EXPECT_NEAR(start, 3.0736, 1e-4);
  EXPECT_EQ(PerspectiveDepthFactor(0.4f), start);
  EXPECT_EQ(PerspectiveTiltFactor(0.2f), float(1.0 + std::pow(6.0 * 0.2f, 4.0)));
  EXPECT_EQ(PerspectiveDepthFactor(1.0f), 82.0f);
  EXPECT_EQ(PerspectiveDepthFactor(0.0f), 1.0f);
  struct Case {
    float s2, factor;
    int sign;
  } cases[] = {{0.0f, 1.0f, 1}, {0.5f, 82.0f, 1}, {0.55f, float(1.0 + std::pow(6.0 * (1.0 - 0.55f), 4.0)), -1},
               {1.0f, 1.0f, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(PerspectiveTiltFactor(c.s2), c.factor) << c.s2;
    EXPECT_EQ(PerspectiveTiltSign(c.s2), c.sign) << c.s2;
  }
  EXPECT_EQ(PerspectiveVanishingSpan(0.2f, 999), 399);  // float32: 1998 * 0.2f = 399.6
}

// The picture rows that become the result, upright and flipped; the flipped plane on a low
// picture and a picture one row high keep a result.
TEST(Perspective, ResultBand) {
  struct Case {
    int maxY;
    float s2;
    int firstRow, height;
  } cases[] = {
      {99, 0.2f, 33, 34},     // CenterY 50, 50 - 50 / 3.07 = 33.7
      {99, 0.0f, 0, 100},     // no compression
      {99, 0.5f, 49, 2},      // 50 - 50 / 82 = 49.4
      {99, 0.55f, 49, 2},     // flipped, 50 / 54.1 below 1: one row past the centre, not none
      {999, 0.75f, 418, 164}, // flipped: 500 + 500 / 6.0625 = 582.5, rows 418..581
      {999, 1.0f, 0, 1000},   // flipped without compression
      {2, 0.55f, 0, 2},       // CenterY 1 flipped: rows 0 and 1
      {0, 0.2f, 0, 1},        // one row high: one row
      {0, 0.9f, -1, 1},
  };
  for (const Case& c : cases) {
    const PerspectiveBand band = PerspectiveResultBand(MakePerspectiveMapping({0.4f, c.s2, 0.2f, 0.75f}, 50, c.maxY));
    EXPECT_EQ(band.firstRow, c.firstRow) << c.maxY << " at " << c.s2;
    EXPECT_EQ(band.height, c.height) << c.maxY << " at " << c.s2;
  }
}

// The rendered rows (row values and a light table made once per row) and single points at
// preview positions equal the plain per-point rule, over whole pictures.
TEST(Perspective, RowsAndPointsEqualThePlainRule) {
  struct Case {
    int maxX, maxY;
    PerspectiveParams p;
    float step;  // preview positions; rows are whole
  } cases[] = {{300, 200, {}, 0.7f},
               {300, 201, {0.0f, 0.3f, 0.9f, 1.0f}, 1.3f},
               {301, 200, {1.0f, 0.55f, 0.0f, 0.0f}, 2.9f},
               {300, 200, {0.17f, 0.5f, 1.0f, 0.33f}, 0.37f},
               {300, 200, {0.5f, 0.97f, 0.61f, 0.5f}, 1.0f},
               {40, 0, {}, 1.0f},
               {0, 40, {0.2f, 0.7f, 0.5f, 0.9f}, 1.0f}};
  for (const Case& c : cases) {
    const Planes planes = NoisePlanes(c.maxX, c.maxY, 11);
    const PlanesView view = planes.View();
    const PerspectiveMapping m = MakePerspectiveMapping(c.p, c.maxX, c.maxY);
    const PerspectiveBand band = PerspectiveResultBand(m);
    RenderOptions options;
    options.byRows = true;
    const RenderOutput out =
        RenderFull(c.maxX, band.height - 1, PerspectivePixels{m, view, band.firstRow}, options);
    ASSERT_TRUE(out.pixmap);
    int shown = 0;
    for (int i = 0; i < band.height; ++i)
      for (int x = 0; x <= c.maxX; ++x) {
        const uint32_t want = Plain(c.p, view, float(x), float(band.firstRow + i));
        ASSERT_EQ(ReadPixel(out.pixmap, x, i), want) << c.maxX << "x" << c.maxY << " at " << x << "," << i;
        shown += want != 0;
      }
    if (c.maxY > 0) {
      EXPECT_GT(shown, 0) << c.maxX << "x" << c.maxY;
    }
    for (float u = 0; u <= float(c.maxX); u += c.step)
      for (float v = 0; v <= float(c.maxY); v += c.step)
        ASSERT_EQ(PerspectiveColour(m, view, u, v), Plain(c.p, view, u, v)) << u << "," << v;
  }
}

// Without compression the bottom row keeps its colours and the top rows darken to 1 - s4; row 0
// maps to sy = 0, which shows nothing (sy must lie above 0). With the deepest plane (s1 = 1)
// and no light the picture stays nearly as it is: the top row is widened by 82 / 81 only.
TEST(Perspective, LightTopEdgeAndTheNearlyFlatPlane) {
  const int maxX = 60, maxY = 40;
  const Planes noise = NoisePlanes(maxX, maxY, 5);
  const PerspectiveMapping m = MakePerspectiveMapping({1.0f, 0.0f, 0.5f, 0.75f}, maxX, maxY);
  const PlanesView view = noise.View();
  EXPECT_EQ(PerspectiveColour(m, view, 30.0f, 0.0f), 0u);
  EXPECT_EQ(PerspectiveColour(m, view, 30.0f, 40.0f), view.ARGB(30, 40));
  const uint32_t top = PerspectiveColour(m, view, 30.0f, 1.0f), source = view.ARGB(30, 1);
  EXPECT_EQ(top >> 24, source >> 24);  // alpha unchanged
  EXPECT_EQ(top >> 16 & 255, uint32_t(float(source >> 16 & 255) * (0.25f + 0.75f * 1.0f / 40)));

  const Planes coordinates = CoordinatePlanes(maxX, maxY);
  const PerspectiveMapping flat = MakePerspectiveMapping({1.0f, 0.0f, 0.5f, 0.0f}, maxX, maxY);
  for (int y = 1; y <= maxY; ++y)
    for (int x = 1; x < maxX; ++x) {
      const uint32_t c = PerspectiveColour(flat, coordinates.View(), float(x), float(y));
      ASSERT_NE(c, 0u) << x << "," << y;
      EXPECT_LE(std::abs(CoordinateOf(c).x - x), 1) << x << "," << y;
      EXPECT_EQ(CoordinateOf(c).y, y);
    }
}
