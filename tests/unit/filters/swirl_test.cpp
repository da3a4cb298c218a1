#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/render.h"
#include "filters/swirl_lanes.h"
#include "filters_fixture.h"
#include "platform/platform.h"

namespace {
SwirlMapping Mapping(int maxX, int maxY, float strength, int falloff) {
  SwirlParams p = SwirlStart(maxX, maxY);
  p.strength = strength;
  p.falloff = falloff;
  return MakeSwirlMapping(p, maxX, maxY, SwirlRadialStep(maxX, maxY));
}

// Direction of the source of (x, y) seen from the centre, in degrees.
double SourceAngle(const SwirlMapping& m, int x, int y) {
  SourcePos s = SwirlSource(m, float(x), float(y));
  return ATan2Deg(s.y - m.centerY, s.x - m.centerX);
}
}  // namespace

TEST(Swirl, StartValuesAndRadialStep) {
  SwirlParams p = SwirlStart(399, 299);
  EXPECT_EQ(p.centerX, 199);
  EXPECT_EQ(p.centerY, 149);
  EXPECT_EQ(p.strength, 30.0f);
  EXPECT_EQ(p.falloff, 10);
  EXPECT_EQ(SwirlRadialStep(300, 400), float(180 / 250.0));  // D = 500
  EXPECT_EQ(SwirlRadialStep(0, 0), 0.0f);  // single pixel: no division by zero
}

TEST(Swirl, ZeroStrengthIsTheIdentityUpToTruncation) {
  const int maxX = 60, maxY = 41;
  SwirlMapping m = Mapping(maxX, maxY, 0.0f, 10);
  int exact = 0;
  for (int x = 0; x <= maxX; ++x)
    for (int y = 0; y <= maxY; ++y) {
      SourcePos s = SwirlSource(m, float(x), float(y));
      // A computed position just below a whole number takes the pixel left of it or above it.
      ASSERT_TRUE(s.x == x || s.x == x - 1) << x << "," << y << " -> " << s.x;
      ASSERT_TRUE(s.y == y || s.y == y - 1) << x << "," << y << " -> " << s.y;
      exact += s.x == x && s.y == y;
    }
  EXPECT_GT(exact, (maxX + 1) * (maxY + 1) / 2);
}

TEST(Swirl, DefaultTurnsNearlySixtyDegreesAtTheCentreAndNothingAtHalfTheDiagonal) {
  const int maxX = 2000, maxY = 1500;  // D / 2 = 1250 from the middle (1000, 750)
  SwirlMapping m = Mapping(maxX, maxY, 30.0f, 10);
  // 40 pixels right of the centre: w = ((1 + Cos(5.76)) / 2)^10 = 0.975, so about 58.5 degrees,
  // towards +y (downwards).
  // Truncating the source position costs up to 2 degrees at this distance.
  EXPECT_NEAR(SourceAngle(m, 1040, 750), 58.5, 2.0);
  // The same turn in every direction: above the centre the source lies up and to the right.
  EXPECT_NEAR(SourceAngle(m, 1000, 710), -90.0 + 58.5, 2.0);
  // Corners are D / 2 away: they stay (up to truncation).
  for (SourcePos c : {SourcePos{0, 0}, SourcePos{2000, 0}, SourcePos{0, 1500}, SourcePos{2000, 1500}}) {
    SourcePos s = SwirlSource(m, float(c.x), float(c.y));
    EXPECT_LE(std::abs(s.x - c.x), 1) << c.x << "," << c.y;
    EXPECT_LE(std::abs(s.y - c.y), 1) << c.x << "," << c.y;
  }
  // Negative strength turns the other way.
  SwirlMapping back = Mapping(maxX, maxY, -30.0f, 10);
  EXPECT_NEAR(SourceAngle(back, 1040, 750), -58.5, 2.0);
}

TEST(Swirl, LargerFalloffNarrowsTheSwirledDisc) {
  const int maxX = 2000, maxY = 1500;
  // 300 pixels from the centre: n = 1 still turns a lot, n = 51 almost nothing.
  EXPECT_GT(SourceAngle(Mapping(maxX, maxY, 30.0f, 1), 1300, 750), 40.0);
  EXPECT_LT(std::abs(SourceAngle(Mapping(maxX, maxY, 30.0f, 51), 1300, 750)), 1.0);
}

TEST(Swirl, TinyAndNarrowPicturesStayInside) {
  struct Case {
    int maxX, maxY;
  } cases[] = {{0, 0}, {0, 8}, {8, 0}, {1, 1}};
  for (const Case& c : cases) {
    Planes planes = CoordinatePlanes(c.maxX, c.maxY);
    SwirlMapping m = Mapping(c.maxX, c.maxY, 100.0f, 1);
    PlanesView view = planes.View();
    RenderOutput out = RenderFull(c.maxX, c.maxY, [&](int x, int y) { return SwirlColour(m, view, float(x), float(y)); });
    ASSERT_TRUE(out.pixmap);
    for (int x = 0; x <= c.maxX; ++x)
      for (int y = 0; y <= c.maxY; ++y) {
        SourcePos s = CoordinateOf(ReadPixel(out.pixmap, x, y));
        EXPECT_TRUE(s.x >= 0 && s.x <= c.maxX && s.y >= 0 && s.y <= c.maxY) << c.maxX << "x" << c.maxY;
      }
  }
  // The single pixel maps to itself.
  EXPECT_EQ(SwirlSource(Mapping(0, 0, 100.0f, 1), 0.0f, 0.0f).x, 0);
  EXPECT_EQ(SwirlSource(Mapping(0, 0, 100.0f, 1), 0.0f, 0.0f).y, 0);
}

TEST(Swirl, CentreOutsideThePictureClampsToTheEdge) {
  const int maxX = 40, maxY = 30;
  for (SourcePos c : {SourcePos{-300, 15}, SourcePos{20, 900}, SourcePos{-70000, 70000}}) {
    SwirlMapping m = MakeSwirlMapping({c.x, c.y, -100.0f, 1}, maxX, maxY, SwirlRadialStep(maxX, maxY));
    for (int x = 0; x <= maxX; ++x)
      for (int y = 0; y <= maxY; ++y) {
        SourcePos s = SwirlSource(m, float(x), float(y));
        ASSERT_TRUE(s.x >= 0 && s.x <= maxX && s.y >= 0 && s.y <= maxY) << c.x << "," << c.y;
      }
  }
}

// The column path shares work between mirrored rows; it must give the per-pixel result exactly,
// wherever the centre is (odd and even heights, centre on the edge and outside).
TEST(Swirl, ColumnsEqualPixelByPixel) {
  struct Case {
    int maxX, maxY, cx, cy;
  } cases[] = {{40, 30, 20, 15}, {41, 31, 20, 15}, {40, 30, 3, 0}, {40, 30, 33, 30},
               {40, 30, 10, -7}, {40, 30, 10, 45}, {0, 9, 0, 4},    {9, 0, 4, 0}};
  for (const Case& c : cases) {
    Planes planes = NoisePlanes(c.maxX, c.maxY, 3);
    SwirlPixels pixels{MakeSwirlMapping({c.cx, c.cy, 77.7f, 2}, c.maxX, c.maxY, SwirlRadialStep(c.maxX, c.maxY)),
                       planes.View()};
    std::vector<uint32_t> column(size_t(c.maxY + 1));
    for (int x = 0; x <= c.maxX; ++x) {
      pixels.FillColumn(x, column.data());
      for (int y = 0; y <= c.maxY; ++y)
        ASSERT_EQ(column[size_t(y)], pixels(x, y)) << c.maxX << "x" << c.maxY << " centre " << c.cx << ","
                                                   << c.cy << " at " << x << "," << y;
    }
  }
}

// The swirl computes its degree functions four points at a time (filters/degree_math.h); over
// whole pictures it must pick the very pixels of the plain formula with the C library's functions.
TEST(Swirl, PicksThePixelsOfTheFormulaWithTheCLibrarysFunctions) {
  struct Case {
    int maxX, maxY, cx, cy;
    float s;
    int n;
    float step;  // 1: whole pixels as the render; otherwise preview scan positions
  } cases[] = {{1199, 899, 599, 449, 30.0f, 10, 1.0f},    {1199, 899, 200, 800, -100.0f, 1, 1.0f},
               {1199, 899, 1500, -40, 100.0f, 51, 1.0f},  {640, 480, 320, 240, 77.7f, 3, 2.7182817f},
               {3999, 2999, 1999, 1499, 30.0f, 10, 9.9f}, {4, 3, 2, 1, -13.5f, 7, 0.37f}};
  for (const Case& c : cases) {
    const SwirlMapping m = MakeSwirlMapping({c.cx, c.cy, c.s, c.n}, c.maxX, c.maxY, SwirlRadialStep(c.maxX, c.maxY));
    std::vector<float> ys;
    for (float y = 0; y <= float(c.maxY); y += c.step) ys.push_back(y);
    std::vector<SourcePos> column(ys.size());
    std::vector<SourcePos> whole(size_t(c.maxY) + 1);
    for (float x = 0; x <= float(c.maxX); x += c.step) {
      SwirlSources(m, x, ys.data(), ys.size(), column.data());
      if (c.step == 1.0f) SwirlColumnSources(m, int(x), whole.data());
      for (size_t j = 0; j < ys.size(); ++j) {
        const SourcePos want = PlainSwirlSource(m, x, ys[j]);
        ASSERT_TRUE(column[j].x == want.x && column[j].y == want.y) << x << "," << ys[j];
        if (c.step == 1.0f) {
          ASSERT_TRUE(whole[j].x == want.x && whole[j].y == want.y) << x << "," << ys[j];
        }
      }
    }
  }
}
