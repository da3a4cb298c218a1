#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "filters/mirror_axis.h"
#include "filters/render.h"
#include "filters_fixture.h"

namespace {
// The source position of every pixel, through the full render.
std::vector<SourcePos> RenderSources(const Planes& planes, const MirrorAxisParams& params) {
  MirrorAxisMapping m = MakeMirrorAxisMapping(params, planes.maxX, planes.maxY);
  PlanesView view = planes.View();
  RenderOutput out = RenderFull(planes.maxX, planes.maxY, [&](int x, int y) {
    return MirrorAxisColour(m, view, float(x), float(y));
  });
  std::vector<SourcePos> sources;
  for (int x = 0; x <= planes.maxX; ++x)
    for (int y = 0; y <= planes.maxY; ++y) sources.push_back(CoordinateOf(ReadPixel(out.pixmap, x, y)));
  return sources;
}
}  // namespace

TEST(MirrorAxis, StartValuesAreAVerticalAxisThroughTheMiddle) {
  MirrorAxisParams p = MirrorAxisStart(10, 6);
  EXPECT_EQ(p.centerX, 5);
  EXPECT_EQ(p.centerY, 3);
  EXPECT_EQ(p.mirrorAngle, 270.0f);
  p = MirrorAxisStart(9, 5);  // integer halving
  EXPECT_EQ(p.centerX, 4);
  EXPECT_EQ(p.centerY, 2);
}

// Which side stays and where the other side reads, for the axis angles that have an obvious
// answer, on an odd and an even picture and an axis off the middle.
TEST(MirrorAxis, KeepsOneSideAndMirrorsItOntoTheOther) {
  using Rule = std::function<SourcePos(int x, int y, int cx, int cy)>;
  struct Case {
    const char* what;
    float angle;
    Rule expected;
  } cases[] = {
      {"270: right half kept", 270.0f,
       [](int x, int y, int cx, int) { return x < cx ? SourcePos{2 * cx - x, y} : SourcePos{x, y}; }},
      {"90: left half kept", 90.0f,
       [](int x, int y, int cx, int) { return x > cx ? SourcePos{2 * cx - x, y} : SourcePos{x, y}; }},
      {"0: bottom half kept", 0.0f,
       [](int x, int y, int, int cy) { return y < cy ? SourcePos{x, 2 * cy - y} : SourcePos{x, y}; }},
      {"180: top half kept", 180.0f,
       [](int x, int y, int, int cy) { return y > cy ? SourcePos{x, 2 * cy - y} : SourcePos{x, y}; }},
      {"360 is the axis of 0", 360.0f,
       [](int x, int y, int, int cy) { return y < cy ? SourcePos{x, 2 * cy - y} : SourcePos{x, y}; }},
  };
  struct Picture {
    int maxX, maxY, cx, cy;
  } pictures[] = {{10, 8, 5, 4}, {9, 7, 4, 3}, {12, 11, 7, 6}};
  for (const Picture& pic : pictures) {
    Planes planes = CoordinatePlanes(pic.maxX, pic.maxY);
    for (const Case& c : cases) {
      std::vector<SourcePos> got = RenderSources(planes, {pic.cx, pic.cy, c.angle});
      size_t i = 0;
      for (int x = 0; x <= pic.maxX; ++x)
        for (int y = 0; y <= pic.maxY; ++y, ++i) {
          SourcePos want = c.expected(x, y, pic.cx, pic.cy);
          want.x = std::clamp(want.x, 0, pic.maxX);
          want.y = std::clamp(want.y, 0, pic.maxY);
          ASSERT_EQ(got[i].x, want.x) << c.what << " picture " << pic.maxX << "x" << pic.maxY << " at " << x << "," << y;
          ASSERT_EQ(got[i].y, want.y) << c.what << " picture " << pic.maxX << "x" << pic.maxY << " at " << x << "," << y;
        }
    }
  }
}

TEST(MirrorAxis, MirrorImagesBeyondTheEdgeRepeatTheEdgeColumn) {
  Planes planes = CoordinatePlanes(20, 4);
  std::vector<SourcePos> got = RenderSources(planes, {18, 2, 270.0f});
  // Column 0 mirrors to 36, far beyond MaxX = 20: clamped to column 20.
  EXPECT_EQ(got[0].x, 20);
  // Column 16 mirrors to 20 exactly, column 17 to 19.
  EXPECT_EQ(got[size_t(16) * 5].x, 20);
  EXPECT_EQ(got[size_t(17) * 5].x, 19);
}

TEST(MirrorAxis, OffsetIsTwiceTheDistanceAndPointsOnTheAxisStay) {
  MirrorAxisMapping m = MakeMirrorAxisMapping({50, 50, 45.0f}, 100, 100);
  // The axis runs through (50, 50) along (1, 1).
  for (int t : {-30, -1, 0, 7, 40}) {
    MirrorAxisOffsetResult o = MirrorAxisOffset(m, float(50 + t), float(50 + t));
    EXPECT_NEAR(o.offset, 0.0f, 1e-3f) << t;
    SourcePos s = MirrorAxisSource(m, float(50 + t), float(50 + t));
    EXPECT_EQ(s.x, 50 + t);
    EXPECT_EQ(s.y, 50 + t);
  }
  // (60, 40) lies sqrt(200) from the axis; at 45 degrees the normal (-1, 1) points away from it.
  MirrorAxisOffsetResult o = MirrorAxisOffset(m, 60.0f, 40.0f);
  EXPECT_NEAR(o.offset, 2.0f * std::sqrt(200.0f), 1e-3f);
  EXPECT_GE(o.side, 0.0f);
  EXPECT_LT(MirrorAxisOffset(m, 40.0f, 60.0f).side, 0.0f);
  SourcePos s = MirrorAxisSource(m, 60.0f, 40.0f);
  EXPECT_TRUE(s.x == 40 || s.x == 39) << s.x;  // the mirror point (40, 60), up to truncation
  EXPECT_TRUE(s.y == 60 || s.y == 59) << s.y;
}

TEST(MirrorAxis, CentreFarOutsideThePictureStillReadsInsideIt) {
  const int maxX = 30, maxY = 20;
  for (float angle : {0.0f, 33.0f, 90.0f, 200.0f, 270.0f, 359.9f})
    for (SourcePos c : {SourcePos{-5000, 10}, SourcePos{15, 9000}, SourcePos{99999, -99999}}) {
      MirrorAxisMapping m = MakeMirrorAxisMapping({c.x, c.y, angle}, maxX, maxY);
      for (int x = 0; x <= maxX; ++x)
        for (int y = 0; y <= maxY; ++y) {
          SourcePos s = MirrorAxisSource(m, float(x), float(y));
          ASSERT_TRUE(s.x >= 0 && s.x <= maxX && s.y >= 0 && s.y <= maxY) << angle << " " << x << "," << y;
        }
    }
}

// The source rule composed directly from MirrorAxisOffset, the way the filter is defined; the
// filter's own per-pixel path skips work where it can and must agree everywhere. x + offset * cn
// is float32 arithmetic (all three are float32); in double some sources move by a pixel.
TEST(MirrorAxis, SourceAgreesWithTheOffsetAndSideRule) {
  const int maxX = 64, maxY = 48;
  int doubleFormDiffers = 0;
  for (float angle : {0.0f, 0.03f, 45.0f, 90.0f, 135.0f, 179.97f, 180.0f, 200.5f, 270.0f, 333.3f, 360.0f})
    for (SourcePos c : {SourcePos{32, 24}, SourcePos{0, 0}, SourcePos{63, 5}}) {
      MirrorAxisMapping m = MakeMirrorAxisMapping({c.x, c.y, angle}, maxX, maxY);
      for (float y = 0; y <= maxY; y += 0.75f)
        for (float x = 0; x <= maxX; x += 0.5f) {
          MirrorAxisOffsetResult o = MirrorAxisOffset(m, x, y);
          float sx = x, sy = y;
          if (o.side >= 0) {
            sx = std::max(0.0f, std::min(float(maxX), x + o.offset * m.cn));
            sy = std::max(0.0f, std::min(float(maxY), y + o.offset * m.sn));
            doubleFormDiffers += int(float(x + double(o.offset) * m.cn)) != int(x + o.offset * m.cn) ||
                                 int(float(y + double(o.offset) * m.sn)) != int(y + o.offset * m.sn);
          }
          SourcePos s = MirrorAxisSource(m, x, y);
          ASSERT_EQ(s.x, int(sx)) << angle << " at " << x << "," << y;
          ASSERT_EQ(s.y, int(sy)) << angle << " at " << x << "," << y;
        }
    }
  // The table holds points where the two forms part.
  EXPECT_GT(doubleFormDiffers, 0);
}
