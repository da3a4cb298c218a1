#include <gtest/gtest.h>

#include <cmath>

#include "filters/axis_distance.h"
#include "platform/platform.h"

namespace {
// The distance of (x, y) from the line through (cx, cy) in the direction alpha, straight from
// the geometry.
double Geometric(int cx, int cy, double alpha, double x, double y) {
  const double a = alpha * 3.14159265358979323846 / 180.0;
  return std::fabs((y - cy) * std::cos(a) - (x - cx) * std::sin(a));
}
}  // namespace

TEST(AxisDistance, KnownAxes) {
  const int cx = 120, cy = -35;
  struct Case {
    float alpha, x, y;
    double want;
  } cases[] = {
      {0.0f, cx + 10.0f, float(cy), 0.0},     {0.0f, 7.0f, 200.0f, 235.0},   {0.0f, 500.0f, -60.0f, 25.0},
      {90.0f, cx + 10.0f, float(cy), 10.0},   {90.0f, 3.0f, 9.0f, 117.0},    {270.0f, 3.0f, 9.0f, 117.0},
      {45.0f, cx + 10.0f, float(cy), 7.0710678}, {180.0f, 7.0f, 200.0f, 235.0}, {360.0f, 7.0f, 200.0f, 235.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AxisDistance(MakeAxisFrame(cx, cy, c.alpha), c.x, c.y), c.want, 1e-4)
        << "alpha " << c.alpha << " at " << c.x << "," << c.y;
}

// alpha and alpha + 180 are the same axis; on both sides of the horizontal threshold
// (|CosDeg(alpha + 90)| < 0.001, about 0.0573 degrees) the two branches give the geometric
// distance, so the switch between them makes no jump.
TEST(AxisDistance, SameAxisBothWaysAndNoJumpAtTheHorizontalThreshold) {
  const int cx = 2000, cy = 1500;
  const float points[][2] = {{0, 0}, {3999, 2999}, {2100, 1400}, {-5000, 9000}, {2000, 1501}};
  for (float alpha : {0.03f, 0.0572f, 0.0575f, 0.09f, 17.5f, 89.99f, 90.0f, 133.0f, 179.95f}) {
    const AxisFrame f = MakeAxisFrame(cx, cy, alpha), back = MakeAxisFrame(cx, cy, alpha + 180.0f);
    for (const auto& p : points) {
      const double d = AxisDistance(f, p[0], p[1]);
      // t is held as float32: about 1e-7 of the distance along the axis; the horizontal branch
      // measures across x instead of across the axis, off by a factor cos(alpha) near 1.
      const double slack = 1e-3 + 1e-6 * std::hypot(p[0] - cx, p[1] - cy);
      EXPECT_NEAR(d, Geometric(cx, cy, alpha, p[0], p[1]), slack) << alpha << " at " << p[0] << "," << p[1];
      EXPECT_NEAR(AxisDistance(back, p[0], p[1]), d, slack) << alpha << " at " << p[0] << "," << p[1];
    }
  }
  // The table above straddles the threshold.
  EXPECT_TRUE(MakeAxisFrame(cx, cy, 0.0572f).horizontal);
  EXPECT_FALSE(MakeAxisFrame(cx, cy, 0.0575f).horizontal);
}
