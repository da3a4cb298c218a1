// Partial toning: the slider rules, the pattern weights at worked points, the toning of a pixel,
// and whole pictures through every path against the formula written with the C library.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "filters/colour_filter.h"
#include "filters/partial_toning_lanes.h"
#include "filters/render.h"
#include "filters_fixture.h"
#include "platform/platform.h"
#include "tools/batch_filters.h"

namespace {

// Each slider value turns into a parameter by its own rule, and the cases pin exact results, so a
// change between float and double arithmetic in any conversion shows up here.
TEST(PartialToning, SliderRules) {
  // Centre x in float arithmetic: 0.45 of MaxX 640 is 288 (double would give 287); centre y in
  // double: slider 0.3 of MaxY 10 is row 6 (float would give 7).
  struct CentreCase {
    float value;
    // max is MaxX for the x rule and MaxY for the y rule; y runs the other way, from max at slider
    // 0 down to 0 at slider 1, e.g. 0.45 of 640 gives row 352 = 0.55 * 640.
    int max, x, y;
  };
  // The last case has max 0, and both centres collapse to 0 on a dimension one pixel wide.
  for (CentreCase c : {CentreCase{0.45f, 640, 288, 352}, {0.3f, 10, 3, 6}, {0.0f, 99, 0, 99}, {1.0f, 99, 99, 0},
                       {0.5f, 0, 0, 0}}) {
    EXPECT_EQ(ToningCenterX(c.value, c.max), c.x) << c.value << " " << c.max;
    EXPECT_EQ(ToningCenterY(c.value, c.max), c.y) << c.value << " " << c.max;
  }
  // Sector widths: the divisors of 360 from 180 (slider at the bottom) to 3 (at the top).
  struct SizeCase {
    float value;
    int sectorWidth;
    // scale is 0.01 + 30 * value squared, in degrees per pixel: 0.5 gives 7.51 and 1 gives 30.01;
    // for 0.9 the square is taken as the float product 0.9f * 0.9f.
    float scale;
  };
  // Widths 180, 72, 18, 4 and 3 all divide 360, so whole sectors close the circle.
  for (SizeCase c : {SizeCase{0.0f, 180, 0.01f}, {1.0f, 3, 30.01f}, {0.5f, 18, float(0.01 + 7.5)},
                     {0.125f, 72, float(0.01 + 30 * 0.015625)}, {0.9f, 4, float(0.01 + 30 * (0.9f * 0.9f))}})
  {
    EXPECT_EQ(ToningSectorWidth(c.value), c.sectorWidth) << c.value;
    EXPECT_EQ(ToningPatternScale(c.value), c.scale) << c.value;
  }
  // Strength is 2 * value - 1, so the slider's middle is 0 and its ends are -1 and 1.
  EXPECT_EQ(ToningStrength(0.5f), 0.0f);
  EXPECT_EQ(ToningStrength(1.0f), 1.0f);
  EXPECT_EQ(ToningStrength(0.0f), -1.0f);
  // The tone is the complement for strength >= 0, the colour itself for a negative strength.
  EXPECT_EQ(ToningTone({0, 100, 255}, 0.0f), (std::array<int, 3>{255, 155, 0}));
  // Just below zero the tone switches from the complement 255 - c to the colour itself.
  EXPECT_EQ(ToningTone({0, 100, 255}, -0.01f), (std::array<int, 3>{0, 100, 255}));
  // The start centre agrees with the first centre case: ToningCenterX(0.45, 640) is 288, and 264 =
  // 0.55 * 480.
  const PartialToningParams start = PartialToningStart(640, 480);
  EXPECT_EQ(start.centerX, 288);
  EXPECT_EQ(start.centerY, 264);
  EXPECT_EQ(start.pattern, ToningPattern::kRings);
  // Colour and strength are checked together through the tone, so the start pair is pinned by its
  // effect.
  EXPECT_EQ(ToningTone(start.leftColour, start.leftStrength), (std::array<int, 3>{255, 128, 0}));
  EXPECT_EQ(ToningTone(start.rightColour, start.rightStrength), (std::array<int, 3>{255, 255, 255}));
}

// Centre (50, 40) is the point the worked coordinates below are measured from; every other field
// keeps the PartialToningParams default.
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
    // Expected weight: 1 picks the left tone fully and 0 the right one.
    double w;
  };
  // Rings depend on distance alone: the diagonal point has offsets half / 2 / sqrt(2) on each
  // axis, so r = half / 2. Bands at angle 0 ignore x (900 and -300 both score), and checks return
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
    // Sectors use size 0.7 to get the 40 sectors of 9 degrees in the comment above; the other
    // patterns use 0.125, which `half` was computed from.
    const float size = c.pattern == ToningPattern::kSectors ? 0.7f : 0.125f;
    const ToningFrame f = MakeToningFrame(Pattern(c.pattern, c.angle, size));
    // The 2e-3 tolerance absorbs float error in the trigonometry at these distances.
    EXPECT_NEAR(ToneWeight(f, c.x, c.y), c.w, 2e-3) << c.what;
  }
}

TEST(PartialToning, SectorsRepeatAroundTheCentreWithoutASeam) {
  for (float size : {0.0f, 0.3f, 0.9f, 1.0f}) {
    // The sector count expected at the end is 360 / width per round, e.g. 360 / 180 = 2 at size 0.
    const int width = ToningSectorWidth(size);
    const ToningFrame f = MakeToningFrame(Pattern(ToningPattern::kSectors, 17, size));
    int maxima = 0;
    double previous = -1, beforePrevious = -1;
    // Around a circle of radius 300 in 0.25 degree steps, counting local maxima (two rounds so
    // that the seam at 180 degrees is inside the count).
    const int steps = 2 * 360 * 4;
    // 2 * 360 * 4 = 2880 steps of 0.25 degrees cover two full rounds, ending where they started.
    for (int i = 0; i <= steps; ++i) {
      const double t = i * 0.25 * 3.14159265358979 / 180;
      const double w = ToneWeight(f, float(50 + 300 * std::cos(t)), float(40 + 300 * std::sin(t)));
      // A maximum is a sample above the one before it and not below the one after; beforePrevious
      // >= 0 skips the first two samples, where the -1 starting values are still held.
      if (previous > beforePrevious && previous >= w && beforePrevious >= 0) ++maxima;
      beforePrevious = previous;
      previous = w;
    }
    // A seam at 180 degrees would add or lose a maximum there, so the count would miss 2 * 360 /
    // width.
    EXPECT_EQ(maxima, 2 * 360 / width) << size;
  }
}

TEST(PartialToning, TonesAPixel) {
  struct Case {
    const char* what;
    float left, right;  // strengths
    std::array<int, 3> leftColour, rightColour;
    // The weight is given directly, so TonePixel is checked apart from ToneWeight.
    double w;
    uint32_t in, out;
  };
  const float startLeft = ToningStrength(0.4f);  // -0.199999988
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
    // Fresh params for each case; only the strengths and colours matter to TonePixel here. In
    // every case alpha comes out as it went in.
    PartialToningParams p;
    p.leftStrength = c.left;
    p.rightStrength = c.right;
    p.leftColour = c.leftColour;
    p.rightColour = c.rightColour;
    EXPECT_EQ(TonePixel(MakeToningFrame(p), c.w, c.in), c.out) << c.what << std::hex << " " << c.in;
  }
}

// The dialog's render (whole columns), a row at a time (lumora-batch's row stream),
// lumora-batch's whole-picture run, single pixels and the preview's columns of float scan
// positions all give the formula's pixels. Odd sizes leave runs that are not a multiple of four or eight; centres
// inside the picture (rings mirror their rows and columns about it), on its edge and far outside
// (arguments beyond the lanes' short reduction).
TEST(PartialToning, EveryPathGivesTheFormulasPixels) {
  const int maxX = 260, maxY = 196;
  // Seeded noise fills alpha too, so alpha varies across the picture and every path must carry it
  // through unchanged.
  const Planes picture = NoisePlanes(maxX, maxY, 11);
  const PlanesView view = picture.View();
  PixmapPtr pixmap = NewPixmap(maxX + 1, maxY + 1, kARGB32);
  for (int y = 0; y <= maxY; ++y)
    for (int x = 0; x <= maxX; ++x) pixmap->at(x, y) = view.ARGB(x, y);
  // The batch run reads this pixmap, so it has to report alpha for the picture's own alpha to
  // reach the batch path.
  ASSERT_TRUE(pixmap->HasAlpha());
  const BatchFilter* batch = FindBatchFilter("partial-toning");
  // Both the whole-picture run and the row stream are compared below, so the filter needs both.
  ASSERT_TRUE(batch && batch->rows);
  struct Case {
    ToningPattern pattern;
    int cx, cy;
    float angle, size, left, right;
  };
  // Every pattern appears with the centre inside, on an edge and outside; 1000000 goes far beyond
  // any reduction of the angle by a few periods.
  const Case cases[] = {
      {ToningPattern::kBands, 117, 98, 0, 0.125f, 0.6f, -0.4f},
      {ToningPattern::kBands, -300, 500, 90, 0.6f, -1, 1},
      {ToningPattern::kBands, 130, 40, 45, 1, 1, 0.3f},
      {ToningPattern::kBands, 0, 196, 137.5f, 0.3f, 0.25f, -0.8f},
      {ToningPattern::kChecks, 117, 98, 0, 0.2f, 0.7f, 0.7f},
      {ToningPattern::kChecks, 400, -90, 45, 0.9f, -0.5f, 0.9f},
      {ToningPattern::kChecks, 55, 150, 30, 0.45f, 1, -1},
      {ToningPattern::kRings, 117, 98, 0, 0.125f, -0.2f, 0.6f},
      {ToningPattern::kRings, 0, 0, 0, 1, 0.8f, 0.1f},
      {ToningPattern::kRings, 250, 190, 0, 0.5f, -1, -0.3f},
      {ToningPattern::kRings, -1000, 50, 0, 0.33f, 0.5f, 0.5f},
      {ToningPattern::kRings, 1000000, -1000000, 0, 1, 1, -1},
      {ToningPattern::kSectors, 117, 98, 0, 0.7f, 0.9f, -0.6f},
      {ToningPattern::kSectors, 117, 98, 90, 1, -1, 0.4f},
      {ToningPattern::kSectors, 60, 150, 45, 0, 0.6f, 0.6f},
      {ToningPattern::kSectors, -500, 300, 17, 0.35f, 1, 1},
      {ToningPattern::kSectors, 260, 0, 180, 0.95f, 0.3f, -1},
  };
  for (const Case& c : cases) {
    PartialToningParams p;
    p.pattern = c.pattern;
    p.centerX = c.cx;
    p.centerY = c.cy;
    p.angle = c.angle;
    p.sizeValue = c.size;
    p.leftStrength = c.left;
    p.rightStrength = c.right;
    // These colours must equal the packed left and right values given to the batch, or render and
    // batch would tone differently.
    p.leftColour = {200, 30, 90};
    p.rightColour = {10, 240, 128};
    const PartialToningColour colour{MakeToningFrame(p)};
    const std::string what = "pattern " + std::to_string(int(c.pattern)) + " centre " + std::to_string(c.cx) +
                             "," + std::to_string(c.cy) + " angle " + std::to_string(c.angle) + " size " +
                             std::to_string(c.size);

    RenderOptions options;
    options.planes = ReplacedPlanes::kColour;
    const RenderOutput render = RenderFull(maxX, maxY, ColourPixels{colour, view}, options);
    // The batch takes the same settings by name; the pattern is passed as the enum's integer
    // value.
    BatchValues values;
    values["pattern"] = double(int(c.pattern));
    values["left"] = PackedColour(200, 30, 90);
    values["right"] = PackedColour(10, 240, 128);
    values["left-strength"] = c.left;
    values["right-strength"] = c.right;
    values["centerx"] = c.cx;
    values["centery"] = c.cy;
    values["angle"] = c.angle;
    values["size"] = c.size;
    const PixmapPtr whole = batch->run(PixmapView(*pixmap), values);
    ASSERT_TRUE(render.pixmap && whole);
    // The row transform works in place on a copy of each source row, taking the row index and the
    // width maxX + 1.
    const RowTransform rows = batch->rows(values);
    std::vector<uint32_t> row(size_t(maxX) + 1);
    int wrong = 0, changed = 0;
    for (int y = 0; y <= maxY; ++y) {
      for (int x = 0; x <= maxX; ++x) row[size_t(x)] = view.ARGB(x, y);
      rows(y, row.data(), maxX + 1);
      for (int x = 0; x <= maxX; ++x) {
        const uint32_t in = view.ARGB(x, y);
        // The reference is the plain weight fed to TonePixel; the four paths are counted against
        // it.
        const uint32_t want = TonePixel(colour.f, PlainToneWeight(colour.f, float(x), float(y)), in);
        const int before = wrong;
        // A pixel adds one for each disagreeing path, so it can add up to four.
        wrong += render.pixmap->at(x, y) != want;
        wrong += whole->at(x, y) != want;
        wrong += row[size_t(x)] != want;
        wrong += colour(float(x), float(y), in) != want;
        changed += want != in;
        // Only the first few failures of a case are reported, to keep output short on a systematic
        // error.
        if (wrong > before && before < 5)
          ADD_FAILURE() << what << " at " << x << "," << y << std::hex << ": render " << render.pixmap->at(x, y)
                        << " batch " << whole->at(x, y) << " row " << row[size_t(x)] << ", formula " << want;
      }
    }
    EXPECT_EQ(wrong, 0) << what;
    // At least a quarter of the 261 * 197 = 51417 pixels (12854) must change, so agreement is
    // never won by a filter doing nothing.
    EXPECT_GT(changed, (maxX + 1) * (maxY + 1) / 4) << what;

    // Preview columns: a step of 0.7 picture pixels from a start between pixels.
    std::vector<float> v;
    for (float y = 0.35f; y <= float(maxY); y += 0.7f) v.push_back(y);
    std::vector<uint32_t> column(v.size());
    int previewWrong = 0;
    // Columns 7.7 pixels apart keep the run short, while the 0.7 row step still tests positions
    // between pixels.
    for (float u = 0.35f; u <= float(maxX); u += 7.7f) {
      // The column is prefilled with the source pixel at the truncated position, and PatternColumn
      // tones it in place.
      for (size_t j = 0; j < v.size(); ++j) column[j] = view.ARGB(int(u), int(v[j]));
      colour.PatternColumn(u, v.data(), v.size(), column.data());
      for (size_t j = 0; j < v.size(); ++j)
        previewWrong += column[j] != TonePixel(colour.f, PlainToneWeight(colour.f, u, v[j]), view.ARGB(int(u), int(v[j])));
    }
    EXPECT_EQ(previewWrong, 0) << what;
  }
}

}  // namespace
