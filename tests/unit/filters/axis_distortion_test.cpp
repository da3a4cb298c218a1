/*
 * Tests the axis wave distortion in its one-axis and two-axes forms, picked per case through
 * MappingOf. Start values are checked against worked numbers. The lane functions, per column of
 * scan positions and per row with its mirror row, must pick exactly the pixels of
 * PlainAxisWaveSource. Further cases check the fixed centre, waves that do nothing, and full
 * renders of tiny pictures and far-off centres.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "filters/axis_distortion_lanes.h"
#include "filters/render.h"
#include "filters_fixture.h"
#include "platform/platform.h"

namespace {
// Lets each test run both forms from one flag, with the same parameters and picture size.
AxisWaveMapping MappingOf(const AxisWaveParams& p, bool twoAxes, int maxX, int maxY) {
  return twoAxes ? MakeTwoAxesDistortionMapping(p, maxX, maxY) : MakeAxisDistortionMapping(p, maxX, maxY);
}
}  // namespace

TEST(AxisDistortion, StartValues) {
  // U = TruncToInt(sqrt(1999^2 + 1499^2) / 3) = 832 (even): a = -416 + 0.75 * 832 = 208.
  EXPECT_EQ(AxisAmplitudeUnit(3999, 2999), 832);
  const AxisWaveParams axis = AxisDistortionStart(3999, 2999);
  EXPECT_EQ(axis.centerX, 1999);
  EXPECT_EQ(axis.centerY, 1499);
  EXPECT_EQ(axis.amplitude, 208.0f);
  EXPECT_FLOAT_EQ(axis.frequency, 0.64f);
  EXPECT_EQ(axis.angle, 0.0f);
  const AxisWaveParams two = TwoAxesDistortionStart(3999, 2999);
  // Worked: -416 + 0.6 * 832 = 83.2. The float product is only near that, so the check uses a
  // tolerance.
  EXPECT_NEAR(two.amplitude, -416 + 0.6 * 832, 1e-4);
  EXPECT_FLOAT_EQ(two.angle, 54.0f);
  // An odd U keeps half a pixel at the slider's middle (the halving truncates toward zero).
  EXPECT_EQ(AxisAmplitude(7, 0.5f), 0.5f);
  // With U = 8 the halving is exact: -4 + 0.5 * 8 = 0.
  EXPECT_EQ(AxisAmplitude(8, 0.5f), 0.0f);
}

// The lanes and the mappings as written with the platform's functions pick the same pixels.
TEST(AxisDistortion, PicksThePixelsOfTheFormulaWithThePlatformsFunctions) {
  struct Case {
    int maxX, maxY;
    AxisWaveParams p;
    float step;  // 1: whole pixels as the render; otherwise preview scan positions
  } cases[] = {
      {599, 449, {299, 224, 187.0f, 0.64f, 0.0f}, 1.0f},
      {599, 449, {299, 224, -120.5f, 0.64f, 54.0f}, 1.0f},
      {599, 449, {30, 440, 300.0f, 10.0f, 90.0f}, 1.0f},
      {599, 449, {-5000, 7000, 77.0f, 3.3f, 270.0f}, 1.0f},
      {599, 449, {299, 224, 150.0f, 0.2f, 0.05f}, 1.0f},  // nearly horizontal: the x branch
      {640, 480, {320, 240, 61.0f, 1.1f, 333.3f}, 2.7182817f},
      {3999, 2999, {1999, 1499, 208.0f, 0.64f, 180.0f}, 9.9f},
  };
  for (const Case& c : cases)
    for (bool twoAxes : {false, true}) {
      const AxisWaveMapping m = MappingOf(c.p, twoAxes, c.maxX, c.maxY);
      std::vector<float> ys;
      // A fractional step gives scan positions between pixels, so the lanes are also tested off
      // the whole-pixel grid.
      for (float y = 0; y <= float(c.maxY); y += c.step) ys.push_back(y);
      std::vector<SourcePos> column(ys.size());
      int wrong = 0;
      for (float x = 0; x <= float(c.maxX); x += c.step) {
        // Fills column with the sources for this x at every y in ys in one call.
        AxisWaveSources(m, x, ys.data(), ys.size(), column.data());
        for (size_t j = 0; j < ys.size(); ++j) {
          const SourcePos want = PlainAxisWaveSource(c.p, twoAxes, c.maxX, c.maxY, x, ys[j]);
          // Mismatches are counted rather than asserted, so one failure message covers the whole
          // picture.
          wrong += column[j].x != want.x || column[j].y != want.y;
        }
      }
      EXPECT_EQ(wrong, 0) << "angle " << c.p.angle << (twoAxes ? " two axes" : " one axis");
      // The row functions take whole-pixel y only, so the row pass runs only for step 1.
      if (c.step != 1.0f) continue;
      // Along rows, each with its mirror row through the centre where that lies in the picture.
      std::vector<SourcePos> row(size_t(c.maxX) + 1), mirror(row.size());
      for (int y = 0; y <= c.maxY; ++y) {
        // Computed in 64 bits so that doubling a far centre cannot overflow int. Example: centre
        // row 224 and y = 0 give my = 448, inside 0..449; a centre row of 7000 always lands
        // outside.
        const int64_t my = 2 * int64_t(c.p.centerY) - y;
        // The centre row (my == y) is its own mirror and is filled once.
        const bool mirrored = my >= 0 && my <= c.maxY && my != y;
        // Passing nullptr asks for the row alone when no mirror row lies in the picture.
        AxisWaveRowSources(m, y, row.data(), mirrored ? mirror.data() : nullptr);
        for (int x = 0; x <= c.maxX; ++x) {
          const SourcePos want = PlainAxisWaveSource(c.p, twoAxes, c.maxX, c.maxY, float(x), float(y));
          wrong += row[size_t(x)].x != want.x || row[size_t(x)].y != want.y;
          if (!mirrored) continue;
          const SourcePos wantMirror = PlainAxisWaveSource(c.p, twoAxes, c.maxX, c.maxY, float(x), float(my));
          wrong += mirror[size_t(x)].x != wantMirror.x || mirror[size_t(x)].y != wantMirror.y;
        }
      }
      EXPECT_EQ(wrong, 0) << "rows, angle " << c.p.angle << (twoAxes ? " two axes" : " one axis");
    }
}

TEST(AxisDistortion, AxesStayAndNoWaveKeepsThePicture) {
  const int maxX = 200, maxY = 150;
  const AxisWaveParams p{100, 75, 40.0f, 2.0f, 30.0f};
  for (bool twoAxes : {false, true}) {
    const AxisWaveMapping m = MappingOf(p, twoAxes, maxX, maxY);
    // The crossing point stays in place.
    const SourcePos centre = AxisWaveSource(m, 100.0f, 75.0f);
    // With no offset from the centre, the point is not shifted in either form.
    EXPECT_TRUE(centre.x == 100 && centre.y == 75);
    // f = 0 or a = 0: no shift anywhere, exactly.
    for (AxisWaveParams still : {AxisWaveParams{100, 75, 40.0f, 0.0f, 30.0f}, AxisWaveParams{100, 75, 0.0f, 2.0f, 30.0f}}) {
      const AxisWaveMapping s = MappingOf(still, twoAxes, maxX, maxY);
      for (int x = 0; x <= maxX; x += 7)
        for (int y = 0; y <= maxY; y += 5) {
          const SourcePos at = AxisWaveSource(s, float(x), float(y));
          // ASSERT stops at the first moved pixel instead of flooding the log.
          ASSERT_TRUE(at.x == x && at.y == y) << x << "," << y;
        }
    }
  }
  // With two axes, a point on the first axis (alpha = 0: the centre row) moves only across the
  // second axis, along x; on one axis it stays.
  const AxisWaveParams level{100, 75, 40.0f, 2.0f, 0.0f};
  const SourcePos one = AxisWaveSource(MappingOf(level, false, maxX, maxY), 150.0f, 75.0f);
  EXPECT_TRUE(one.x == 150 && one.y == 75);
  const SourcePos two = AxisWaveSource(MappingOf(level, true, maxX, maxY), 150.0f, 75.0f);
  EXPECT_EQ(two.y, 75);
  // Worked: the point is 150 - 100 = 50 right of the centre. 150 + 40 * SinDeg(100) ≈ 189.39
  // truncates to 189.
  EXPECT_EQ(two.x, TruncToInt(float(150 + 40.0 * SinDeg(2.0f * 50.0f))));
}

TEST(AxisDistortion, TinyPicturesAndFarCentresStayInside) {
  struct Case {
    int maxX, maxY, cx, cy;
  } cases[] = {{0, 0, 0, 0}, {0, 8, 0, 4}, {8, 0, 4, 0}, {40, 30, -70000, 70000}};
  for (const Case& c : cases)
    for (bool twoAxes : {false, true}) {
      // Each pixel of these planes decodes back to its own position through CoordinateOf, so the
      // rendered picture shows which source pixel each output pixel took.
      Planes planes = CoordinatePlanes(c.maxX, c.maxY);
      // An amplitude of 500 is far larger than any of these pictures, so the shifts reach well
      // past their edges.
      const AxisWaveParams p{c.cx, c.cy, 500.0f, 7.0f, 33.0f};
      const AxisWavePixels pixels{MappingOf(p, twoAxes, c.maxX, c.maxY), planes.View()};
      RenderOutput out = RenderFull(c.maxX, c.maxY, pixels);
      // Stops before ReadPixel could touch a null pixmap.
      ASSERT_TRUE(out.pixmap);
      for (int x = 0; x <= c.maxX; ++x)
        for (int y = 0; y <= c.maxY; ++y) {
          // A 1x1 picture, a single column, a single row and a centre 70000 away must all match
          // the formula at every pixel.
          const SourcePos s = CoordinateOf(ReadPixel(out.pixmap, x, y));
          const SourcePos want = PlainAxisWaveSource(p, twoAxes, c.maxX, c.maxY, float(x), float(y));
          ASSERT_TRUE(s.x == want.x && s.y == want.y) << c.maxX << "x" << c.maxY << " at " << x << "," << y;
        }
    }
}
