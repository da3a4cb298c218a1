#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/render.h"
#include "filters/rotation_mirror_lanes.h"
#include "filters_fixture.h"
#include "platform/platform.h"

namespace {
RotationMirrorMapping Mapping(int maxX, int maxY, float angle, int width) {
  RotationMirrorParams p = RotationMirrorStart(maxX, maxY);
  p.wedgeAngle = angle;
  p.wedgeWidth = width;
  return MakeRotationMirrorMapping(p, maxX, maxY);
}

}  // namespace

TEST(RotationMirror, StartValuesAndWidthSlider) {
  const RotationMirrorParams p = RotationMirrorStart(399, 298);
  EXPECT_EQ(p.centerX, 199);
  EXPECT_EQ(p.centerY, 149);
  EXPECT_EQ(p.wedgeAngle, 30.0f);
  EXPECT_EQ(p.wedgeWidth, 40);
  struct Case {
    float v;
    int width;
  } cases[] = {{1.0f, 1}, {0.0f, 180}, {0.2380952f, 45}, {0.5f, 15}, {0.96f, 1}, {0.95f, 2}};
  for (const Case& c : cases) EXPECT_EQ(WedgeWidthFromSlider(c.v), c.width) << c.v;
}

// The lanes, the shared rows of a column and the preview's float positions all pick the pixels
// of the rule computed with the C library, for wedges that start on exact directions too (where
// a direction one unit in the last place off would land in the neighbouring wedge).
TEST(RotationMirror, PicksThePixelsOfTheRuleWithTheCLibrarysFunctions) {
  struct Case {
    int maxX, maxY, cx, cy;
    float angle;
    int width;
    float step;  // 1: whole pixels as the render; otherwise preview scan positions
  } cases[] = {{640, 479, 320, 239, 30.0f, 40, 1.0f},   {640, 479, 320, 239, 0.0f, 90, 1.0f},
               {640, 479, 320, 239, 45.0f, 45, 1.0f},   {640, 479, 100, 400, 359.9f, 1, 1.0f},
               {640, 479, 0, 0, 180.0f, 180, 1.0f},     {640, 479, -200, 900, 29.88f, 8, 1.0f},
               {640, 479, 320, 239, 360.0f, 120, 1.0f}, {3999, 2999, 1999, 1499, 30.0f, 40, 9.9f},
               {600, 400, 300, 200, 90.0f, 24, 0.37f}};
  for (const Case& c : cases) {
    const RotationMirrorMapping m = MakeRotationMirrorMapping({c.cx, c.cy, c.angle, c.width}, c.maxX, c.maxY);
    std::vector<float> ys;
    for (float y = 0; y <= float(c.maxY); y += c.step) ys.push_back(y);
    std::vector<SourcePos> column(ys.size()), whole(size_t(c.maxY) + 1);
    for (float x = 0; x <= float(c.maxX); x += c.step) {
      RotationMirrorSources(m, x, ys.data(), ys.size(), column.data());
      if (c.step == 1.0f) RotationMirrorColumnSources(m, int(x), whole.data());
      for (size_t j = 0; j < ys.size(); ++j) {
        const SourcePos want = PlainRotationMirrorSource(m, x, ys[j]);
        ASSERT_TRUE(column[j].x == want.x && column[j].y == want.y)
            << c.angle << "/" << c.width << " at " << x << "," << ys[j] << ": " << column[j].x << "," << column[j].y
            << " instead of " << want.x << "," << want.y;
        if (c.step == 1.0f) {
          ASSERT_TRUE(whole[j].x == want.x && whole[j].y == want.y) << x << "," << ys[j];
        }
      }
    }
  }
}

// Turning a point by the wedge width about the centre keeps its source (up to the truncation of
// the turned position); the centre keeps its own colour.
TEST(RotationMirror, RepeatsTheWedgeAllAround) {
  const int maxX = 800, maxY = 600;
  const RotationMirrorMapping m = Mapping(maxX, maxY, 30.0f, 40);
  const SourcePos centre = RotationMirrorSource(m, 400.0f, 300.0f);
  EXPECT_EQ(centre.x, 400);
  EXPECT_EQ(centre.y, 300);
  int checked = 0;
  for (double a = 3; a < 360; a += 17) {
    const double x = 400 + 150 * CosDeg(a), y = 300 + 150 * SinDeg(a);
    const SourcePos s = RotationMirrorSource(m, float(x), float(y));
    for (int turn = 1; turn < 9; ++turn) {  // ninefold
      const SourcePos t = RotationMirrorSource(m, float(400 + 150 * CosDeg(a + 40 * turn)),
                                               float(300 + 150 * SinDeg(a + 40 * turn)));
      EXPECT_LE(std::abs(t.x - s.x) + std::abs(t.y - s.y), 2) << a << " turned " << turn;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

// Points inside the wedge that starts at WedgeAngle show themselves when the width divides 180;
// for 8, 24, 40, 72 and 120 the start wedge itself is shown turned by half a wedge (900 is an
// odd multiple of half their width), as the rule gives.
TEST(RotationMirror, TheStartWedgeShowsItselfOrIsTurnedByHalfAWedge) {
  for (int width : kWedgeWidths) {
    if (width < 8) continue;  // too narrow for a point clearly inside at this distance
    const RotationMirrorMapping m = Mapping(1000, 1000, 10.0f, width);
    const double a = 10 + 0.3 * width, r = 400;  // inside the wedge, away from its edges
    const SourcePos s = RotationMirrorSource(m, float(500 + r * CosDeg(a)), float(500 + r * SinDeg(a)));
    const double seen = ATan2Deg(s.y - 500, s.x - 500);
    const bool halfTurned = 900 % width != 0;
    const double want = halfTurned ? a + width / 2.0 - (a + width / 2.0 >= 10 + width ? width : 0) : a;
    EXPECT_NEAR(seen, want, 0.5) << width;
    EXPECT_EQ(halfTurned, width == 8 || width == 24 || width == 40 || width == 72 || width == 120) << width;
  }
}

TEST(RotationMirror, SourcesStayInsideTinyPicturesAndFarCentres) {
  struct Case {
    int maxX, maxY, cx, cy;
  } cases[] = {{0, 0, 0, 0}, {0, 9, 0, 4}, {9, 0, 4, 0}, {40, 30, -5000, 70000}, {40, 30, 40, 30}};
  for (const Case& c : cases) {
    const Planes planes = CoordinatePlanes(c.maxX, c.maxY);
    const RotationMirrorPixels pixels{MakeRotationMirrorMapping({c.cx, c.cy, 77.0f, 3}, c.maxX, c.maxY),
                                      planes.View()};
    const RenderOutput out = RenderFull(c.maxX, c.maxY, pixels);
    ASSERT_TRUE(out.pixmap);
    for (int x = 0; x <= c.maxX; ++x)
      for (int y = 0; y <= c.maxY; ++y) {
        const SourcePos s = CoordinateOf(ReadPixel(out.pixmap, x, y));
        ASSERT_TRUE(s.x <= c.maxX && s.y <= c.maxY) << c.maxX << "x" << c.maxY;
        ASSERT_EQ(ReadPixel(out.pixmap, x, y), pixels(x, y));  // the column walk equals the pixel rule
      }
  }
}
