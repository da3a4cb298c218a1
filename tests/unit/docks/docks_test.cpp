/*
 * Drives the program's three docks, a left column, a right column and a horizontal menu row, with
 * artwork of the real sizes. Each frame sets the time and input with SetTime and Input, then calls
 * show() once at the dock's screen position. Geometry fields are read straight after build and
 * after frames. Drawn output is decoded with CellAt, because each cell's red channel carries its
 * index. The tests cover the sensitive area, the magnification profile, column growth, click
 * reports on release, fades in both directions, StopAnimation, the menu title and failing builds.
 */
#include <array>

#include "tests/unit/controls/controls_test_support.h"
#include "docks/horizontal_dock.h"
#include "docks/vertical_dock.h"

namespace {

// Every cell a solid colour whose red channel tells the cell: 40 + 12 i.
uint32_t CellColour(int i) { return 0xFF000000u | uint32_t(40 + 12 * i) << 16 | 0x3030u; }
// Inverts CellColour: cell 5 has red 40 + 60 = 100, and (100 - 40) / 12 = 5. A pixel whose RGB is
// all zero counts as background.
int CellAt(int x, int y) {
  const uint32_t p = CanvasPixel(x, y);
  if ((p & 0xFFFFFFu) == 0) return -1;  // background
  return (int((p >> 16) & 0xFFu) - 40) / 12;
}
// Its red 0x10 is below 40, so no title pixel can be read as a cell colour.
constexpr uint32_t kTitleColour = 0xFF10F010u;

class DocksTest : public ControlsTest {
 protected:
  // The program's three docks with artwork of the real sizes.
  static TMacDockImitat_Vertikal_Left FilterDock() {
    static const ImagePtr strip = StripImage(138, 48, 13, true, CellColour);
    // 468 high for 13 cells of 138x48 gives Interval 36 and a rest scale of 36 / 48 = 0.75.
    return TMacDockImitat_Vertikal_Left::build(468, 13, strip, 138, 48);
  }
  static TMacDockImitat_Vertikal_Right ResultDock() {
    std::array<ImagePtr, 8> images;
    for (int i = 0; i < 8; ++i) images[size_t(i)] = SolidImage(138, 138, CellColour(i));
    // Height 400 shared by 8 slots gives 50 per slot, and each slot has its own image.
    return TMacDockImitat_Vertikal_Right::build(400, images);
  }
  static TMacDockImitat_Horizontal MenuDock() {
    static const ImagePtr symbols = StripImage(80, 80, 6, false, CellColour);
    static const ImagePtr titles = StripImage(80, 80, 6, false, [](int) { return kTitleColour; });
    return TMacDockImitat_Horizontal::build(320, 6, symbols, 80, 80, titles);
  }

  // One frame at virtual time `ms` with the pointer at (x, y), shown where the program shows it.
  static int ShowAt(TMacDockImitat_Vertikal_Left& d, double ms, int x, int y, int buttons = 0) {
    SetTime(ms);
    Input(x, y, buttons);
    // Shown centred on y 270 with its left edge at x 14, which the sensitive-area edges below bear
    // out.
    return d.show(14, 270);
  }
  static int ShowAt(TMacDockImitat_Vertikal_Right& d, double ms, int x, int y, int buttons = 0) {
    SetTime(ms);
    Input(x, y, buttons);
    return d.show(790, 300);
  }
  static int ShowAt(TMacDockImitat_Horizontal& d, double ms, int x, int y, int buttons = 0) {
    SetTime(ms);
    Input(x, y, buttons);
    return d.show(400, 588);
  }
};

}  // namespace

TEST_F(DocksTest, RestGeometryOfTheProgramsDocks) {
  const TMacDockImitat_Vertikal_Left filters = FilterDock();
  // HalfHeight 234 = 468 / 2; Right_X 103 is 138 * 0.75 = 103.5 truncated; FrameCount is the last
  // index, 12.
  EXPECT_EQ(filters.HalfHeight, 234);
  EXPECT_FLOAT_EQ(filters.Interval, 36.0f);
  EXPECT_FLOAT_EQ(filters.GeneralZoom, 0.75f);
  EXPECT_EQ(filters.HalfFrameWidth, 69);
  EXPECT_EQ(filters.Right_X, 103);
  EXPECT_EQ(filters.FrameCount, 12);
  EXPECT_EQ(filters.AddZoom.size(), 13u);
  EXPECT_EQ(filters.MemoSelectedFrame, 0);

  const TMacDockImitat_Vertikal_Right results = ResultDock();
  EXPECT_FLOAT_EQ(results.Interval, 50.0f);
  EXPECT_EQ(results.FrameHeight, 138);
  EXPECT_EQ(results.Left_X, 50);
  EXPECT_EQ(results.FrameCount, 7);

  const TMacDockImitat_Horizontal menu = MenuDock();
  EXPECT_EQ(menu.HalfWidth, 160);
  EXPECT_FLOAT_EQ(menu.GeneralZoom, (320.0f / 6.0f) / 80.0f);
  // TopY 53 is 80 * (320 / 6) / 80 = 53.33 truncated; unlike the filter dock, the menu starts with
  // no remembered cell (-1).
  EXPECT_EQ(menu.TopY, 53);
  EXPECT_EQ(menu.MemoSelectedFrame, -1);
}

// The dock reacts (starts its fade-in) only when the pointer is over its sensitive area.
TEST_F(DocksTest, SensitiveAreaEdges) {
  enum Dock { kFilter, kResult, kMenu };
  struct Case {
    Dock dock;
    int x, y;
    bool over;
  };
  // The filter column spans y 36..504 around 270 with both ends excluded, and x 14..117 included.
  // The right dock takes x 740..790 included, with its top at 100 excluded. The menu takes y
  // 535..588 included, and x 240 and 560 are excluded.
  const Case cases[] = {
      {kFilter, 50, 36, false},  {kFilter, 50, 37, true},   {kFilter, 50, 503, true},
      {kFilter, 50, 504, false}, {kFilter, 14, 200, true},  {kFilter, 13, 200, false},
      {kFilter, 117, 200, true}, {kFilter, 118, 200, false},
      {kResult, 740, 300, true}, {kResult, 739, 300, false}, {kResult, 790, 300, true},
      {kResult, 791, 300, false}, {kResult, 760, 100, false}, {kResult, 760, 101, true},
      {kMenu, 300, 534, false},  {kMenu, 300, 535, true},   {kMenu, 300, 588, true},
      {kMenu, 300, 589, false},  {kMenu, 240, 560, false},  {kMenu, 241, 560, true},
      {kMenu, 559, 560, true},   {kMenu, 560, 560, false},
  };
  for (const Case& c : cases) {
    int animation = 0;
    if (c.dock == kFilter) {
      auto d = FilterDock();
      ShowAt(d, 0, c.x, c.y);
      animation = d.Animation;
    } else if (c.dock == kResult) {
      auto d = ResultDock();
      ShowAt(d, 0, c.x, c.y);
      animation = d.Animation;
    } else {
      auto d = MenuDock();
      ShowAt(d, 0, c.x, c.y);
      animation = d.Animation;
    }
    // Animation 1 means the fade-in began in this frame.
    EXPECT_EQ(animation, c.over ? 1 : 0) << "dock " << c.dock << " at " << c.x << "," << c.y;
  }
}

TEST_F(DocksTest, PointerAtTheCentreOfFilterCellFiveMagnifiesItToFullSize) {
  auto d = FilterDock();
  // y 234 is 198 below the column top at 36, which is the middle of cell 5 (180..216).
  ShowAt(d, 0, 50, 234);
  EXPECT_FLOAT_EQ(d.AnimationZoom, 0.0f);
  ShowAt(d, 100, 50, 234);
  EXPECT_FLOAT_EQ(d.AnimationZoom, 1.0f);
  EXPECT_EQ(d.MemoSelectedFrame, 5);
  // Each cell's weight is 1 - d / (2 * 36), where d is its centre's distance from the pointer,
  // clipped at 0: neighbours 36 away get 0.5 and cells 72 away get 0.
  const float expected[13] = {0, 0, 0, 0, 0.5f, 1, 0.5f, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 13; ++i) EXPECT_FLOAT_EQ(d.AddZoom[size_t(i)], expected[i]) << "cell " << i;
  EXPECT_EQ(d.Right_X, 138);  // widened to the full cell

  Cls();
  ShowAt(d, 116, 50, 234);
  EXPECT_EQ(CellAt(148, 234), 5);  // 138 wide from x 14, centred on the pointer
  EXPECT_EQ(CellAt(156, 234), -1);
  // At scale 1, cell 5 is 48 high and spans 210..258 around the pointer. Cells 4 and 6 at 0.875
  // are 42 high, so their centres sit 24 + 21 = 45 away, at 189 and 279.
  EXPECT_EQ(CellAt(50, 212), 5);
  EXPECT_EQ(CellAt(128, 189), 4);  // scale 0.875: 120.75 wide, centred at 189
  EXPECT_EQ(CellAt(140, 189), -1);
  EXPECT_EQ(CellAt(128, 279), 6);
  EXPECT_EQ(CellAt(50, 27), 0);  // the column grew by 12 at both ends
  EXPECT_EQ(CellAt(50, 21), -1);
  EXPECT_EQ(CellAt(50, 513), 12);
  EXPECT_EQ(CellAt(50, 519), -1);
}

// Off the cell centre the tent is lopsided; the outer neighbours are clipped at 0, never below.
TEST_F(DocksTest, ProfileOffTheCellCentre) {
  auto d = FilterDock();
  ShowAt(d, 0, 50, 36 + 181);  // p = 181: cell 5, 17 pixels above its centre
  EXPECT_EQ(d.MemoSelectedFrame, 5);
  const float i = 36.0f;
  // From 181, the centres of cells 3..6 (126, 162, 198, 234) are 55, 19, 17 and 53 away; cell 7 at
  // 89 would go negative and is clipped to 0.
  const float expected[13] = {0, 0, 0, 1 - 0.5f * 55 / i, 1 - 0.5f * 19 / i, 1 - 0.5f * 17 / i,
                              1 - 0.5f * 53 / i, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 13; ++k) EXPECT_NEAR(d.AddZoom[size_t(k)], expected[k], 1e-6) << "cell " << k;
}

// Near an end the tent is cut off; the column grows away from the selected end so that the
// magnified cell stays under the pointer.
TEST_F(DocksTest, ColumnGrowsAwayFromTheSelectedEnd) {
  auto first = FilterDock();
  // y 54 is the centre of cell 0, 18 below the top.
  ShowAt(first, 0, 50, 54);
  Cls();
  ShowAt(first, 100, 50, 54);
  EXPECT_EQ(CellAt(50, 32), 0);  // cell 0 spans 30..78, centred on the pointer
  EXPECT_EQ(CellAt(50, 27), -1);

  auto last = FilterDock();
  ShowAt(last, 0, 50, 486);
  Cls();
  ShowAt(last, 100, 50, 486);
  EXPECT_EQ(CellAt(50, 508), 12);  // cell 12 spans 462..510
  EXPECT_EQ(CellAt(50, 513), -1);
}

TEST_F(DocksTest, ClickIsReportedOnReleaseOverAnotherCell) {
  auto d = FilterDock();
  // y 162 is the middle of cell 3; show() returns -1 while there is no click.
  EXPECT_EQ(ShowAt(d, 0, 50, 36 + 3 * 36 + 18), -1);
  EXPECT_EQ(ShowAt(d, 10, 50, 36 + 3 * 36 + 18, kLeft), -1);
  EXPECT_EQ(d.State, 1);
  // A slide while held reports nothing; the report comes on release, names the cell under the
  // pointer then, and appears in that one frame only.
  EXPECT_EQ(ShowAt(d, 20, 50, 36 + 7 * 36 + 18, kLeft), -1);
  EXPECT_EQ(ShowAt(d, 30, 50, 36 + 7 * 36 + 18), 7);
  EXPECT_EQ(ShowAt(d, 40, 50, 36 + 7 * 36 + 18), -1);

  auto menu = MenuDock();
  EXPECT_EQ(ShowAt(menu, 0, 373, 570), -1);  // cell 2
  // The right button clicks the menu as well; x 520 is 280 past its left edge at 240, which is
  // cell 5 at 53.33 per cell.
  EXPECT_EQ(ShowAt(menu, 10, 373, 570, kRight), -1);
  EXPECT_EQ(ShowAt(menu, 20, 520, 570, kRight), -1);
  EXPECT_EQ(ShowAt(menu, 30, 520, 570), 5);

  auto results = ResultDock();  // also an empty slot; the caller decides
  // y 475 is 375 below the top at 100, which is slot 7.
  ShowAt(results, 0, 770, 475);
  ShowAt(results, 10, 770, 475, kLeft);
  EXPECT_EQ(ShowAt(results, 20, 770, 475), 7);
}

TEST_F(DocksTest, PressedCellLightsUp) {
  auto d = FilterDock();
  ShowAt(d, 0, 50, 234);
  Cls();
  ShowAt(d, 100, 50, 234);
  const uint32_t plain = (CanvasPixel(60, 234) >> 16) & 0xFFu;
  Cls();
  ShowAt(d, 110, 50, 234, kLeft);
  EXPECT_EQ(d.State, 1);
  const uint32_t lit = (CanvasPixel(60, 234) >> 16) & 0xFFu;
  EXPECT_NEAR(double(lit), plain + plain * 64.0 / 255.0, 2.0);  // added once more at 64/255
  // After drawing, the blend mode is alpha and the colour is white, 255 in each channel.
  EXPECT_EQ(GetBlend(), kBlendAlpha);
  int r, g, b;
  GetColor(r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
}

TEST_F(DocksTest, DragComingInFreezesTheDockUntilReleased) {
  auto d = FilterDock();
  // The press starts off the dock, so State -1 marks a drag that came from elsewhere.
  ShowAt(d, 0, 300, 234, kLeft);
  EXPECT_EQ(d.State, -1);
  for (double t : {20.0, 60.0, 150.0}) {
    EXPECT_EQ(ShowAt(d, t, 50, 234, kLeft), -1);
    EXPECT_EQ(d.Animation, 0);
    EXPECT_FLOAT_EQ(d.AnimationZoom, 0.0f);
    EXPECT_FLOAT_EQ(d.AddZoom[5], 0.0f);
  }
  EXPECT_EQ(ShowAt(d, 160, 50, 234), -1);  // released over it: no click
  EXPECT_EQ(d.State, 0);
  EXPECT_EQ(d.Animation, 0);
  // The first frame without a held button starts the fade and sets the profile at once.
  ShowAt(d, 170, 50, 234);
  EXPECT_EQ(d.Animation, 1);
  EXPECT_FLOAT_EQ(d.AddZoom[5], 1.0f);
  ShowAt(d, 270, 50, 234);
  EXPECT_FLOAT_EQ(d.AnimationZoom, 1.0f);
}

TEST_F(DocksTest, FadeReversesFromTheCurrentStrengthOverTheFullFadeTime) {
  auto d = FilterDock();
  ShowAt(d, 0, 50, 234);
  // Half of the 100 ms fade-in gives 0.5.
  ShowAt(d, 50, 50, 234);
  EXPECT_FLOAT_EQ(d.AnimationZoom, 0.5f);
  ShowAt(d, 50, 300, 234);  // left within 50 ms
  EXPECT_FLOAT_EQ(d.AnimationZoom, 0.5f);
  // The fade-out takes the current 0.5 down over the full 100 ms: 0.5 * (1 - 50 / 100) = 0.25,
  // reaching 0 at 150.
  ShowAt(d, 100, 300, 234);
  EXPECT_FLOAT_EQ(d.AnimationZoom, 0.25f);
  EXPECT_FLOAT_EQ(d.AddZoom[5], 1.0f);  // the profile is kept while it fades
  ShowAt(d, 140, 300, 234);
  EXPECT_GT(d.AnimationZoom, 0.0f);
  ShowAt(d, 150, 300, 234);
  EXPECT_FLOAT_EQ(d.AnimationZoom, 0.0f);

  auto r = ResultDock();  // 300 ms, back in during the fade-out
  ShowAt(r, 0, 770, 300);
  ShowAt(r, 300, 770, 300);
  EXPECT_FLOAT_EQ(r.AnimationZoom, 1.0f);
  ShowAt(r, 300, 600, 300);  // the widened area reaches x 674
  // Out for 75 of 300 ms: 1 * (1 - 75 / 300) = 0.75.
  ShowAt(r, 375, 600, 300);
  EXPECT_FLOAT_EQ(r.AnimationZoom, 0.75f);
  ShowAt(r, 375, 770, 300);
  // The fade-in covers the remaining 0.25 over the full 300 ms: 0.75 + 0.25 * 75 / 300 = 0.8125,
  // and it reaches 1 at 675.
  ShowAt(r, 450, 770, 300);
  EXPECT_FLOAT_EQ(r.AnimationZoom, 0.8125f);
  ShowAt(r, 675, 770, 300);
  EXPECT_FLOAT_EQ(r.AnimationZoom, 1.0f);
}

TEST_F(DocksTest, StopAnimationRestsAtOnceOutsideAndContinuesOver) {
  auto outside = FilterDock();
  ShowAt(outside, 0, 50, 234);
  ShowAt(outside, 100, 50, 234);
  // After StopAnimation, the next frame is at rest at once if the pointer is outside, while over
  // the dock the zoom stays at 1.
  outside.StopAnimation();
  ShowAt(outside, 101, 300, 300);
  EXPECT_FLOAT_EQ(outside.AnimationZoom, 0.0f);
  ShowAt(outside, 150, 300, 300);
  EXPECT_FLOAT_EQ(outside.AnimationZoom, 0.0f);

  auto over = FilterDock();
  ShowAt(over, 0, 50, 234);
  ShowAt(over, 100, 50, 234);
  over.StopAnimation();
  ShowAt(over, 101, 50, 234);
  EXPECT_FLOAT_EQ(over.AnimationZoom, 1.0f);
  ShowAt(over, 150, 50, 234);
  EXPECT_FLOAT_EQ(over.AnimationZoom, 1.0f);
}

TEST_F(DocksTest, MenuShowsTheTitleOfTheHoveredCellUntilTheFadeOutEnds) {
  auto d = MenuDock();
  // x 300 is 60 past the row's left edge at 240.
  ShowAt(d, 0, 300, 560);
  EXPECT_EQ(d.MemoSelectedFrame, 1);  // 6 * 60 / 320
  EXPECT_EQ(d.Mx, 300);
  Cls();
  ShowAt(d, 150, 300, 560);
  EXPECT_EQ(CanvasPixel(300, 575), kTitleColour);
  EXPECT_EQ(CellAt(500, 575), 4);  // the other cells show their symbols
  // While a cell is hovered, TopY follows that cell's magnified height instead of the rest value
  // 53.
  EXPECT_EQ(d.TopY, TruncToInt((d.GeneralZoom + (1 - d.GeneralZoom) * d.AddZoom[1]) * 80.0f));

  ShowAt(d, 200, 300, 400);  // left
  ShowAt(d, 300, 300, 400);
  // After the pointer leaves at 200, the hovered cell is kept while the fade-out runs and is
  // cleared once it has ended, by 350.
  EXPECT_GT(d.AnimationZoom, 0.0f);
  EXPECT_EQ(d.MemoSelectedFrame, 1);
  EXPECT_EQ(d.TopY, 53);
  ShowAt(d, 350, 300, 400);
  EXPECT_EQ(d.MemoSelectedFrame, -1);
  Cls();
  ShowAt(d, 360, 300, 400);
  EXPECT_EQ(CellAt(300, 575), 1);  // at rest cell 1 spans x 293..346
}

TEST_F(DocksTest, ResultDockDrawsEachSlotsOwnImageAgainstItsRightEdge) {
  auto d = ResultDock();
  // Slot 2 is given its own red picture after build, with its handle centred.
  d.Image[2] = SolidImage(138, 138, 0xFFFF0000u);
  CentreImageHandle(d.Image[2]);
  Cls();
  ShowAt(d, 0, 300, 300);
  EXPECT_EQ(CanvasPixel(765, 225), 0xFFFF0000u);  // slot 2 at rest: y 200..250, x 740..790
  EXPECT_EQ(CellAt(765, 175), 1);
  EXPECT_EQ(CanvasPixel(745, 225), 0xFFFF0000u);
  EXPECT_EQ(CellAt(735, 225), -1);
}

TEST_F(DocksTest, MissingImageStopsTheProgramNamingTheDock) {
  // Each failing build sends one notification naming the dock class and the file, then throws
  // ProgramEnded.
  EXPECT_THROW(TMacDockImitat_Vertikal_Left::build(468, 13, "images/none.png", 138, 48),
               ProgramEnded);
  EXPECT_THROW(TMacDockImitat_Vertikal_Right::build(400, "images/none.png"), ProgramEnded);
  EXPECT_THROW(TMacDockImitat_Horizontal::build(320, 6, "images/none.png", 80, 80, ""),
               ProgramEnded);
  const auto& n = Headless()->notifications;
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[0], "Error while building 'TMacDockImitat_Vertikal_Left':\nThe file "
                  "'images/none.png'\nwasn't found. The program will stop!");
  EXPECT_EQ(n[1].rfind("Error while building 'TMacDockImitat_Vertikal_Right'", 0), 0u);
  EXPECT_EQ(n[2].rfind("Error while building 'TMacDockImitat_Horizontal'", 0), 0u);
}
