/*
 * Tests how the preview places a picture in a fixed 300-pixel screen square, and what it then
 * plots there. FitPreview picks the step, origin and limits from MaxX and MaxY. Panning and
 * zooming then move the origin and the step. CurrentPreviewScan turns that state into picture
 * columns u, rows v and a first screen position, clipped to the square and the fitted limits. The
 * plot tests check PlotPreview's fast path against plain per-point plotting, the source pass
 * against the colour pass, and the three alpha modes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/state.h"
#include "filters/preview.h"
#include "filters/swirl_lanes.h"
#include "filters_fixture.h"
#include "platform/backend.h"

namespace {
// A 300-pixel preview square as the program places it: left 400 - 150, top 240 - 150.
class PreviewGeometry : public ::testing::Test {
 protected:
  // Resets program data first so that zoom and pan state from an earlier test cannot leak in; the
  // square then ends at 550 and 390, which every fit case checks.
  void SetUp() override {
    ResetProgramData();
    PreviewW = PreviewH = 300;
    PreviewLeft = 250;
    PreviewTop = 90;
  }
  // FitPreview reads the MaxX and MaxY globals, so they are set before the call.
  void Fit(int maxX, int maxY) {
    MaxX = maxX;
    MaxY = maxY;
    FitPreview();
  }
};
}  // namespace

// Worked example for 600 x 299: step 600 / 300 = 2; the height fills 149.5 screen rows, so it is
// centred at 90 + (300 - 149.5) / 2, which gives 165. In every case shown the limit lies step - 1
// below MaxX and MaxY.
TEST_F(PreviewGeometry, FitPreviewCases) {
  struct Case {
    const char* what;
    int maxX, maxY;
    float step;
    int originX, originY, limitX, limitY;
  } cases[] = {
      {"smaller than the square: 1:1, centred", 100, 50, 1.0f, 350, 215, 100, 50},
      {"MaxX = 2 * PreviewW: step 2, centred vertically", 600, 299, 2.0f, 250, 165, 599, 298},
      {"MaxX = PreviewW: still 1:1", 300, 100, 1.0f, 250, 190, 300, 100},
      {"square counts as landscape", 900, 900, 3.0f, 250, 90, 898, 898},
      {"portrait scaled by its height", 299, 600, 2.0f, 325, 90, 298, 599},
      {"portrait no taller than the square", 10, 300, 1.0f, 395, 90, 10, 300},
      {"single pixel", 0, 0, 1.0f, 400, 240, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fit(c.maxX, c.maxY);
    EXPECT_EQ(PreviewStep, c.step);
    EXPECT_EQ(PreviewOriginX, c.originX);
    EXPECT_EQ(PreviewOriginY, c.originY);
    EXPECT_EQ(PreviewLimitX, c.limitX);
    EXPECT_EQ(PreviewLimitY, c.limitY);
    // The square's right and bottom edges, 250 + 300 and 90 + 300, whatever the picture.
    EXPECT_EQ(PreviewEndScreenX, 550);
    EXPECT_EQ(PreviewEndScreenY, 390);
  }
}

// A picture 100 wide centred in 300: origin 250 + 100 = 350; columns 0..100 give 101 entries.
TEST_F(PreviewGeometry, FittedScanVisitsEveryPictureColumnOnceInsideTheSquare) {
  Fit(100, 50);
  PreviewScan scan = CurrentPreviewScan();
  EXPECT_EQ(scan.firstScreenX, 350);
  EXPECT_EQ(scan.firstScreenY, 215);
  ASSERT_EQ(scan.u.size(), 101u);
  ASSERT_EQ(scan.v.size(), 51u);
  EXPECT_EQ(scan.u.front(), 0.0f);
  EXPECT_EQ(scan.u.back(), 100.0f);

  // Step 2: columns 0, 2, ..., up to the limit 599, never beyond MaxX after truncation.
  Fit(600, 299);
  // 300 columns at step 2 end at 598, because column 600 would land on screen 550, the square's
  // end.
  scan = CurrentPreviewScan();
  ASSERT_EQ(scan.u.size(), 300u);
  EXPECT_EQ(scan.u.back(), 598.0f);
  EXPECT_EQ(scan.firstScreenY, 165);
  EXPECT_LE(scan.v.back(), 298.0f);
}

// Step 1 with 301 columns but only 300 screen pixels: column 300 is dropped, not squeezed in.
TEST_F(PreviewGeometry, LastColumnOfAPictureOneWiderThanTheSquareIsNotPlotted) {
  Fit(300, 100);
  PreviewScan scan = CurrentPreviewScan();
  ASSERT_EQ(scan.u.size(), 300u);  // columns 0..299 at screen 250..549; column 300 would be at 550
  EXPECT_EQ(scan.u.back(), 299.0f);
}

// The origin follows the drag by the full amount, but no scanned point then lies inside the
// square.
TEST_F(PreviewGeometry, DraggedWhollyOutOfTheSquareTheScanIsEmpty) {
  struct Case {
    int dx, dy;
  } cases[] = {{1000, 0}, {-1000, 0}, {0, 1000}, {0, -1000}};
  for (const Case& c : cases) {
    Fit(100, 50);
    PreviewPanStart(400, 240);
    PreviewPanMove(400 + c.dx, 240 + c.dy);
    EXPECT_EQ(PreviewOriginX, 350 + c.dx);
    EXPECT_EQ(PreviewOriginY, 215 + c.dy);
    EXPECT_TRUE(CurrentPreviewScan().Empty()) << c.dx << "," << c.dy;
  }
}

TEST_F(PreviewGeometry, PanFollowsThePointerAndStartsTheScanInsideThePicture) {
  Fit(600, 299);  // step 2, origin (250, 165)
  PreviewPanStart(300, 200);
  PreviewPanMove(280, 190);  // 20 left, 10 up
  EXPECT_EQ(PreviewOriginX, 230);
  EXPECT_EQ(PreviewOriginY, 155);
  // With the origin at 230 the scan starts at the square's edge 250; 20 screen pixels at step 2
  // skip picture columns 0..39.
  EXPECT_EQ(PreviewFirstScreenX, 250);
  EXPECT_EQ(PreviewFirstImageX, 40.0f);  // 20 screen pixels left of the square at step 2
  EXPECT_EQ(PreviewFirstScreenY, 155);
  EXPECT_EQ(PreviewFirstImageY, 0.0f);
}

TEST_F(PreviewGeometry, ZoomStopsAtOneHundredthAndGrowsWithoutLimit) {
  Fit(600, 299);
  for (int i = 0; i < 30; ++i) PreviewZoom(400, 240, -1);
  EXPECT_EQ(PreviewStep, 0.01f);
  PreviewZoom(400, 240, -5);
  EXPECT_EQ(PreviewStep, 0.01f);

  Fit(600, 299);
  PreviewZoom(400, 240, 1);
  // Each wheel tick changes the step by 0.2: 2 + 0.2 = 2.2, and after 101 ticks 2 + 20.2 = 22.2,
  // allowing for float accumulation.
  EXPECT_FLOAT_EQ(PreviewStep, 2.2f);
  for (int i = 0; i < 100; ++i) PreviewZoom(400, 240, 1);
  EXPECT_NEAR(PreviewStep, 22.2f, 1e-3f);
}

TEST_F(PreviewGeometry, ZoomKeepsThePointUnderThePointer) {
  Fit(600, 299);  // step 2, origin (250, 165)
  // Picture point (350 - 250) * 2 = 200 and (240 - 165) * 2 = 150; at the new step 1 the origin
  // becomes 350 - 200 = 150 and 240 - 150 = 90.
  PreviewZoom(350, 240, -5);  // picture point (200, 150) under the pointer, step 2 -> 1
  EXPECT_EQ(DragAnchorX, 200);
  EXPECT_EQ(DragAnchorY, 150);
  EXPECT_EQ(PreviewStep, 1.0f);
  EXPECT_EQ(PreviewOriginX, 150);
  EXPECT_EQ(PreviewOriginY, 90);
}

TEST_F(PreviewGeometry, NegativeIntermediatesTruncateTowardZero) {
  Fit(100, 50);  // origin (350, 215), step 1
  PreviewStep = 1.5f;
  PreviewZoom(347, 215, 1);  // (347 - 350) * 1.5 = -4.5
  EXPECT_EQ(DragAnchorX, -4);  // floor would give -5

  Fit(100, 50);
  PreviewOriginX = -740;  // picture point 1000 under x = 260
  // Anchor (260 + 740) * 1 = 1000; the step drops from 1 to 0.6; the origin is 260 - 1000 / 0.6 =
  // -1406.67, truncated toward zero.
  PreviewZoom(260, 215, -2);  // step 0.6: origin 260 - 1000 / 0.6 = -1406.67
  EXPECT_EQ(DragAnchorX, 1000);
  EXPECT_EQ(PreviewOriginX, -1406);
}

TEST_F(PreviewGeometry, MagnifiedScanStillStopsAtTheFittedLimit) {
  Fit(600, 299);  // step 2, limit x 599
  // The pointer sits at the origin, so the anchor is picture x 0 and the origin stays put.
  PreviewZoom(250, 240, -5);  // step 1, origin x stays 250
  ASSERT_EQ(PreviewStep, 1.0f);
  PreviewPanStart(250, 240);
  PreviewPanMove(250 - 450, 240);  // picture x 450 at the square's left edge
  PreviewScan scan = CurrentPreviewScan();
  ASSERT_FALSE(scan.Empty());
  EXPECT_EQ(scan.u.front(), 450.0f);
  // 450..599 gives 150 columns even though the square has room for more.
  EXPECT_EQ(scan.u.back(), 599.0f);  // column 600 exists but lies beyond the fitted limit
  EXPECT_EQ(scan.u.size(), 150u);
}

TEST_F(PreviewGeometry, FractionalStepsAdvanceByRepeatedFloatAddition) {
  Fit(100, 50);
  PreviewStep = 0.1f;
  // PreviewStep is assigned directly rather than through PreviewZoom, so UpdatePreviewScan is
  // called before the scan is read.
  UpdatePreviewScan();
  PreviewScan scan = CurrentPreviewScan();
  ASSERT_GT(scan.u.size(), 10u);
  // Ten float32 additions of 0.1 overshoot 1 (1.0000001); a multiplication would land on 1.
  EXPECT_GT(scan.u[10], 1.0f);
  EXPECT_EQ(scan.u.size(), 200u);  // screen 350..549: the square bounds the magnified scan
}

namespace {
// Colours that exercise the blending: every alpha from transparent to opaque, all channels.
uint32_t TestColour(float u, float v) {
  // Alpha runs through every value modulo 256 as u and v grow, so neighbouring points blend
  // differently. Red follows u, green follows v, and blue mixes the two.
  const uint32_t a = uint32_t(u * 37 + v * 11) % 256, x = uint32_t(u) & 0xFF, y = uint32_t(v) & 0xFF;
  return a << 24 | x << 16 | y << 8 | ((x * 3 + y) & 0xFF);
}
}  // namespace

TEST_F(PreviewGeometry, PlotsTheScanLikeSetAlphaSetColorPlot) {
  ResetPlatform();
  SetBlend(kBlendAlpha);
  Fit(120, 80);  // 1:1, origin (340, 200)
  PreviewZoom(400, 240, -2);  // step 0.6: fractional positions, the square bounds the scan
  // Both passes must start from the same filled square, since alpha blending depends on what lies
  // beneath.
  const auto fill = [] {
    Cls();
    SetAlpha(1.0f);
    SetColor(10, 20, 30);
    DrawRect(float(PreviewLeft), float(PreviewTop), float(PreviewW), float(PreviewH));
  };

  fill();
  PlotPreview(TestColour);
  const std::vector<uint32_t> fast(CanvasPixels(), CanvasPixels() + kCanvasW * kCanvasH);

  fill();
  const PreviewScan scan = CurrentPreviewScan();
  for (size_t i = 0; i < scan.u.size(); ++i)
    for (size_t j = 0; j < scan.v.size(); ++j) {
      const uint32_t c = TestColour(scan.u[i], scan.v[j]);
      // The top byte is turned into a 0..1 alpha, as SetAlpha expects.
      SetAlpha(float((c >> 24) / 255.0));
      SetColor(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
      Plot(float(scan.firstScreenX + int(i)), float(scan.firstScreenY + int(j)));
    }
  const std::vector<uint32_t> slow(CanvasPixels(), CanvasPixels() + kCanvasW * kCanvasH);
  EXPECT_EQ(fast, slow);
}

TEST_F(PreviewGeometry, PlotsExactlyTheScannedScreenPixels) {
  ResetPlatform();
  SetBlend(kBlendAlpha);
  Fit(120, 80);  // 1:1, origin (340, 200): picture columns 0..120 at screen 340..460
  PreviewPanStart(400, 240);
  // Origin 300 - 400 + 340 = 240 and 330 - 240 + 200 = 290. Columns before picture x 10 fall left
  // of the square, so 111 columns (10..120) and 81 rows remain.
  PreviewPanMove(300, 330);  // origin (240, 290): left part off the square, bottom cut by it
  Cls();
  PlotPreview([](float, float) { return 0xFFFFFFFFu; });
  int minX = kCanvasW, maxX = -1, minY = kCanvasH, maxY = -1, count = 0;
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x)
      if (CanvasPixel(x, y) == 0xFFFFFFFFu) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
        ++count;
      }
  EXPECT_EQ(minX, 250);  // the square's left edge, picture x 10
  EXPECT_EQ(maxX, 360);  // picture x 120
  EXPECT_EQ(minY, 290);  // the picture's top
  EXPECT_EQ(maxY, 370);  // picture y 80
  EXPECT_EQ(count, 111 * 81);
}

TEST_F(PreviewGeometry, SourcePassPlotsWhatTheColourPassPlots) {
  ResetPlatform();
  SetBlend(kBlendAlpha);
  const Planes planes = NoisePlanes(700, 500, 11);  // larger than the square: step 700 / 300
  const PlanesView view = planes.View();
  Fit(700, 500);
  PreviewZoom(420, 250, -3);
  const SwirlMapping m = MakeSwirlMapping({350, 100, -70.0f, 4}, 700, 500, SwirlRadialStep(700, 500));

  Cls();
  PlotPreview([&](float u, float v) { return SwirlColour(m, view, u, v); });
  const std::vector<uint32_t> colour(CanvasPixels(), CanvasPixels() + kCanvasW * kCanvasH);
  Cls();
  // The source pass is given positions only and reads the colours from view itself. It must fill
  // the canvas exactly as the colour pass does. The count guards against both passes plotting
  // nothing.
  PlotPreviewSources([&](float u, float v) { return SwirlSource(m, u, v); }, view);
  const std::vector<uint32_t> sources(CanvasPixels(), CanvasPixels() + kCanvasW * kCanvasH);
  EXPECT_EQ(colour, sources);
  EXPECT_GT(std::count_if(sources.begin(), sources.end(), [](uint32_t p) { return p != 0xFF000000u; }), 10000);
}

TEST_F(PreviewGeometry, AlphaModesOfThePlottedColours) {
  ResetPlatform();
  SetBlend(kBlendAlpha);
  Fit(2, 0);  // three columns at 1:1
  struct Case {
    PreviewAlpha alpha;
    uint32_t expected[3];  // over a square filled with 0xFF0A141E
  };
  // Colours: half-transparent red, fully transparent green, opaque blue.
  const uint32_t colours[3] = {0x80FF0000u, 0x0000FF00u, 0xFF0000FFu};
  // kPicture blends 0x80 red over the fill: 255 * 0.502 + 10 * 0.498 gives 133 (0x85). Transparent
  // green leaves the fill as it is. kOpaque ignores alpha. kZeroHides draws opaque but skips
  // colours whose alpha is 0.
  const Case cases[] = {
      {PreviewAlpha::kPicture, {0xFF850A0Fu, 0xFF0A141Eu, 0xFF0000FFu}},
      {PreviewAlpha::kOpaque, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}},
      {PreviewAlpha::kZeroHides, {0xFFFF0000u, 0xFF0A141Eu, 0xFF0000FFu}},
  };
  for (const Case& c : cases) {
    Cls();
    SetAlpha(1.0f);
    SetColor(10, 20, 30);
    DrawRect(float(PreviewLeft), float(PreviewTop), float(PreviewW), float(PreviewH));
    PlotPreview([&](float u, float) { return colours[int(u)]; }, PreviewOrder::kAnyOrder, c.alpha);
    const PreviewScan scan = CurrentPreviewScan();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(CanvasPixel(scan.firstScreenX + i, scan.firstScreenY), c.expected[i])
          << "mode " << int(c.alpha) << ", column " << i;
  }
}
