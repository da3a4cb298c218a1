#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/double_swirl_lanes.h"
#include "filters/render.h"
#include "filters_fixture.h"
#include "platform/platform.h"

namespace {
DoubleSwirlMapping Mapping(int maxX, int maxY, float strength, float falloff) {
  DoubleSwirlParams p = DoubleSwirlStart(maxX, maxY);
  p.strength = strength;
  p.falloff = falloff;
  return MakeDoubleSwirlMapping(p, maxX, maxY);
}

// Direction of the source of (x, y) seen from the centre (cx, cy), in degrees.
double SourceAngle(const DoubleSwirlMapping& m, int x, int y, int cx, int cy) {
  const SourcePos s = DoubleSwirlSource(m, float(x), float(y));
  return ATan2Deg(s.y - cy, s.x - cx);
}
}  // namespace

TEST(DoubleSwirl, StartValuesAndDistanceSlider) {
  const DoubleSwirlParams p = DoubleSwirlStart(401, 300);
  EXPECT_EQ(p.centerX, 200);
  EXPECT_EQ(p.centerY, 150);
  EXPECT_EQ(p.leftX, 100);   // trunc(0.25 * 401)
  EXPECT_EQ(p.rightX, 300);  // trunc(0.75 * 401)
  EXPECT_EQ(p.strength, 30.0f);
  EXPECT_EQ(p.falloff, 10.0f);
  struct Case {
    float v;
    int left, right;
  } cases[] = {{0.0f, 200, 200}, {1.0f, 0, 400}, {0.5f, 100, 300}, {0.3f, 140, 260}};
  for (const Case& c : cases) {
    DoubleSwirlParams q = p;
    DoubleSwirlCentresFromSlider(q, c.v);
    EXPECT_EQ(q.leftX, c.left) << c.v;
    EXPECT_EQ(q.rightX, c.right) << c.v;
  }
}

// Every pixel, by the lanes, the shared rows of a column and at preview positions, is the one
// the mapping gives with the C library's functions and pow, for whole exponents (the swirl's
// power) and others.
TEST(DoubleSwirl, PicksThePixelsOfTheMappingWithTheCLibrarysFunctions) {
  struct Case {
    int maxX, maxY, cy, left, right;
    float s, n;
    float step;  // 1: whole pixels as the render; otherwise preview scan positions
  } cases[] = {{1199, 899, 449, 299, 899, 30.0f, 10.0f, 1.0f},  {1199, 899, 449, 299, 899, 30.0f, 10.37f, 1.0f},
               {1199, 899, 100, 599, 599, -100.0f, 1.0f, 1.0f}, {1199, 899, 800, -300, 1499, 100.0f, 50.5f, 1.0f},
               {640, 480, 240, 160, 480, 77.7f, 3.3f, 2.7182817f}, {5, 3, 1, 1, 3, -13.5f, 7.9f, 0.37f}};
  for (const Case& c : cases) {
    const DoubleSwirlMapping m =
        MakeDoubleSwirlMapping({c.maxX / 2, c.cy, c.left, c.right, c.s, c.n}, c.maxX, c.maxY);
    std::vector<float> ys;
    for (float y = 0; y <= float(c.maxY); y += c.step) ys.push_back(y);
    std::vector<SourcePos> column(ys.size()), whole(size_t(c.maxY) + 1);
    for (float x = 0; x <= float(c.maxX); x += c.step) {
      DoubleSwirlSources(m, x, ys.data(), ys.size(), column.data());
      if (c.step == 1.0f) DoubleSwirlColumnSources(m, int(x), whole.data());
      for (size_t j = 0; j < ys.size(); ++j) {
        const SourcePos want = PlainDoubleSwirlSource(m, x, ys[j]);
        ASSERT_TRUE(column[j].x == want.x && column[j].y == want.y) << c.n << " at " << x << "," << ys[j];
        if (c.step == 1.0f) {
          ASSERT_TRUE(whole[j].x == want.x && whole[j].y == want.y) << c.n << " at " << x << "," << ys[j];
        }
      }
    }
  }
}

// The left half turns about the left centre one way, the right half about the right centre the
// other way; with s = 0 nothing moves but by truncation.
TEST(DoubleSwirl, TwoOppositeSwirls) {
  const int maxX = 2000, maxY = 1000;  // centres (500, 500) and (1500, 500), dividing column 1000
  const DoubleSwirlMapping m = Mapping(maxX, maxY, 30.0f, 10.0f);
  // 40 pixels right of each centre: the left turns towards +y, the right towards -y, by the same
  // amount.
  const double left = SourceAngle(m, 540, 500, 500, 500), right = SourceAngle(m, 1540, 500, 1500, 500);
  EXPECT_GT(left, 50.0);
  EXPECT_NEAR(right, -left, 1.0);
  // Column 999 belongs to the left swirl, column 1000 to the right one (a wide swirl reaches
  // them).
  const DoubleSwirlMapping wide = Mapping(maxX, maxY, 30.0f, 1.0f);
  EXPECT_GT(SourceAngle(wide, 999, 700, 500, 500), ATan2Deg(200, 499) + 2);
  EXPECT_LT(SourceAngle(wide, 1000, 700, 1500, 500), ATan2Deg(200, -500) - 2);

  const DoubleSwirlMapping still = Mapping(200, 100, 0.0f, 10.0f);
  for (int x = 0; x <= 200; ++x)
    for (int y = 0; y <= 100; ++y) {
      const SourcePos s = DoubleSwirlSource(still, float(x), float(y));
      ASSERT_TRUE((s.x == x || s.x == x - 1) && (s.y == y || s.y == y - 1)) << x << "," << y;
    }
}

// Half a picture without a diagonal (1x1 and 2x1): no radial step, every pixel stays. A third
// column gives a diagonal again and the pixels move.
TEST(DoubleSwirl, PicturesWithoutAHalfDiagonalStayAsTheyAre) {
  for (int maxX : {0, 1, 2}) {
    const Planes planes = CoordinatePlanes(maxX, 0);
    const DoubleSwirlPixels pixels{Mapping(maxX, 0, 100.0f, 1.0f), planes.View()};
    const RenderOutput out = RenderFull(maxX, 0, pixels);
    ASSERT_TRUE(out.pixmap);
    int moved = 0;
    for (int x = 0; x <= maxX; ++x) {
      ASSERT_EQ(ReadPixel(out.pixmap, x, 0), pixels(x, 0));
      moved += CoordinateOf(ReadPixel(out.pixmap, x, 0)).x != x;
    }
    EXPECT_EQ(moved == 0, maxX < 2) << maxX;
    EXPECT_EQ(Mapping(maxX, 0, 100.0f, 1.0f).identity, maxX < 2);
  }
}
