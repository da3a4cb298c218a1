// The filter dialogs run on the headless backend: sliders, help page, keys, Ctrl shortcuts, apply
// and cancel, checked against the filters' own pixel functions.
#include <set>

#include "app/history.h"
#include "filters/mirror_axis.h"
#include "filters/preview.h"
#include "filters/swirl_lanes.h"
#include "tests/screen/screen_fixture.h"

namespace {

class FilterDialogTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Start(64, 48);
    original_ = ResultPixmaps[0];
    planes_ = PlanesFromPixmap(original_);
  }

  void ClickHelp() { Click(310, 497); }

  // Every pixel of the newest result equals colour(x, y) computed from the original picture.
  template <class Colour>
  void ExpectResult(Colour&& colour) {
    ASSERT_EQ(LastResult, 1);
    ASSERT_EQ(CurrentResult, 1);
    const PixmapPtr& result = ResultPixmaps[1];
    ASSERT_EQ(PixmapW(result), 64);
    ASSERT_EQ(PixmapH(result), 48);
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) wrong += ReadPixel(result, x, y) != colour(x, y);
    EXPECT_EQ(wrong, 0);
    // The planes now hold the result.
    EXPECT_EQ(PlaneR[PlaneIndex(10, 20)], (ReadPixel(result, 10, 20) >> 16) & 255);
  }

  PixmapPtr original_;
  Planes planes_;
};

TEST_F(FilterDialogTest, SwirlSliderThenEnterAddsTheSwirledResult) {
  Wait(1);
  Then(Mouse(599, 200));  // over slider 3
  Wait(1);
  Then([](InputState& in) { in.wheel += 1; });
  Wait(1);
  Tap(13);
  OpenFilter(5);
  const float s = float(-100.0 + FilterSliders[3].Value * 200.0);
  EXPECT_NEAR(s, 32.0f, 1e-3);
  const SwirlMapping m = MakeSwirlMapping({31, 23, s, 10}, 63, 47, SwirlRadialStep(63, 47));
  ExpectResult([&](int x, int y) { return SwirlColour(m, planes_.View(), float(x), float(y)); });
  EXPECT_EQ(PlanesResult, 1);
}

TEST_F(FilterDialogTest, MirrorAxisEnterAppliesTheStartValues) {
  Wait(2);
  Tap(13);
  OpenFilter(0);
  const MirrorAxisMapping m = MakeMirrorAxisMapping(MirrorAxisStart(63, 47), 63, 47);
  ExpectResult([&](int x, int y) { return MirrorAxisColour(m, planes_.View(), float(x), float(y)); });
}

// An apply reads the working picture from the current result's pixmap; after going back in the
// history it must read the result chosen there, not the one the planes were last made from.
TEST_F(FilterDialogTest, ApplyAfterChoosingAnEarlierResultReadsThatResult) {
  Wait(1);
  Tap(13);
  OpenFilter(5);  // swirl: result 1
  ASSERT_EQ(LastResult, 1);
  EXPECT_EQ(WorkingPixmap(), ResultPixmaps[1].get());
  SelectResult(0);
  EXPECT_EQ(WorkingPixmap(), nullptr);  // the planes still hold result 1
  Wait(2);
  Tap(13);
  OpenFilter(0);  // mirror axis on result 0: result 2
  ASSERT_EQ(LastResult, 2);
  const MirrorAxisMapping m = MakeMirrorAxisMapping(MirrorAxisStart(63, 47), 63, 47);
  int wrong = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      wrong += ReadPixel(ResultPixmaps[2], x, y) != MirrorAxisColour(m, planes_.View(), float(x), float(y));
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(WorkingPixmap(), ResultPixmaps[2].get());
}

TEST_F(FilterDialogTest, EscapeInHelpOnlyEndsTheHelp) {
  ClickHelp();
  Wait(2);
  Then(Key(27, true));
  Wait(1);
  Then(Key(27, false));
  Wait(2);
  Tap(13);  // the dialog is still open: Enter applies
  OpenFilter(5);
  EXPECT_EQ(LastResult, 1);
}

TEST_F(FilterDialogTest, EnterDuringHelpEndsTheHelpAndApplies) {
  ClickHelp();
  Wait(2);
  Tap(13);
  OpenFilter(0);
  EXPECT_EQ(LastResult, 1);
}

TEST_F(FilterDialogTest, ClosingTheWindowDuringHelpEndsTheProgram) {
  ClickHelp();
  Wait(3);
  Then([](InputState& in) { in.closeRequested = true; });
  EXPECT_TRUE(ended([] { OpenFilter(5); }));
  EXPECT_EQ(LastResult, 0);
}

TEST_F(FilterDialogTest, HelpPageDrawsBubblesAndStaysUntilInput) {
  ClickHelp();
  std::vector<uint32_t> help;
  Then([&](InputState& in) {
    help.assign(CanvasPixels(), CanvasPixels() + kCanvasW * kCanvasH);
    in.mouseX = 100;  // moving without a button does not end the help
  });
  Wait(3);
  Tap(27);
  Wait(1);
  Tap(27);
  OpenFilter(5);
  ASSERT_FALSE(help.empty());
  // The swirl's first bubble is mirrored to the left of (205, 18): 1..204 wide, 169 high.
  int changed = 0;
  for (int y = 20; y < 180; y += 4)
    for (int x = 5; x < 200; x += 4)
      changed += help[size_t(y) * kCanvasW + size_t(x)] != CanvasPixel(x, y);
  EXPECT_GT(changed, 100);
  EXPECT_EQ(LastResult, 0);
}

TEST_F(FilterDialogTest, CtrlDragMovesTheCentreAndTheSlidersFollow) {
  Then(Key(162, true));
  Then(Mouse(350, 240));
  Wait(1);
  Then(Mouse(350, 240, true));
  Then(Mouse(400, 290, true));
  Then(Mouse(400, 290, false));
  Then(Key(162, false));
  Tap(27);
  OpenFilter(5);
  EXPECT_EQ(CenterX, TruncToInt(1.0 * (400 - PreviewLeft) / PreviewW * 63));
  EXPECT_EQ(CenterY, TruncToInt(1.0 * (290 - PreviewTop) / PreviewH * 47));
  EXPECT_NEAR(FilterSliders[1].Value, float(CenterX) / 63, 1e-6);
  EXPECT_NEAR(FilterSliders[2].Value, 1.0f - float(CenterY) / 47, 1e-6);
  EXPECT_EQ(LastResult, 0);
}

TEST_F(FilterDialogTest, CancelLeavesHistoryAndPlanesUnchanged) {
  const auto red = PlaneR;
  Wait(2);
  Click(490, 497);  // the cancel button
  OpenFilter(0);
  EXPECT_EQ(LastResult, 0);
  EXPECT_EQ(CurrentResult, 0);
  EXPECT_EQ(PlanesResult, 0);
  EXPECT_EQ(ResultPixmaps[0], original_);
  EXPECT_EQ(PlaneR, red);
  EXPECT_FALSE(Action.Escape);
}

TEST_F(FilterDialogTest, DraggingThePreviewPansIt) {
  FitPreview();
  const int originX = PreviewOriginX;
  Then(Mouse(350, 240));
  Wait(1);
  Then(Mouse(350, 240, true));
  Then(Mouse(330, 250, true));
  Then(Mouse(330, 250, false));
  Tap(27);
  OpenFilter(0);
  EXPECT_EQ(PreviewOriginX, originX - 20);
}

TEST_F(FilterDialogTest, ApplyingWithAFullHistoryDropsTheOldest) {
  for (int i = 1; i < 8; ++i) AddPicture(MakeTestPicture(64 + i, 48));
  PixmapPtr second = ResultPixmaps[1];
  ASSERT_EQ(LastResult, 7);
  SelectResult(2);
  Wait(2);
  Tap(13);
  OpenFilter(0);
  EXPECT_EQ(LastResult, 7);
  EXPECT_EQ(CurrentResult, 7);
  EXPECT_EQ(ResultPixmaps[0], second);
  EXPECT_EQ(PixmapW(ResultPixmaps[7]), 66);  // the result of slot 2's picture
}

// Pictures one pixel wide or high: no division by zero in the progress or the filters, and the
// single pixel maps to itself.
TEST(TinyPictures, FiltersApplyToOnePixelWideAndHighPictures) {
  // Cells whose single pixel of a 1x1 picture maps to itself (the RGB permutation starts at
  // random, the partial toning tones it); the perspective's single row shows nothing (it must
  // lie below the top).
  const std::set<int> keepsTheOnePixel = {0, 1, 2, 3, 4, 5, 6, 12};
  for (auto [w, h] : {std::pair{1, 1}, {1, 40}, {40, 1}}) {
    for (int filter : {5, 0, 2, 3, 4, 1, 6, 9, 11, 12, 8, 7, 10}) {
      ResetPlatform();
      ResetProgramState();
      std::deque<std::function<void(InputState&)>> steps;
      Headless()->onFrame = [&](int, InputState& in, bool) {
        if (steps.empty()) return;
        auto step = steps.front();
        steps.pop_front();
        if (step) step(in);
      };
      StartLumora(MakeTestPicture(w, h));
      steps = {nullptr, nullptr, [](InputState& in) { in.key[13] = true; },
               [](InputState& in) { in.key[13] = false; }};
      OpenFilter(filter);
      ASSERT_EQ(LastResult, 1) << w << "x" << h << " filter " << filter;
      EXPECT_EQ(PixmapW(ResultPixmaps[1]), w) << filter;
      if (w == 1 && h == 1 && filter == 9) {
        EXPECT_EQ(ReadPixel(ResultPixmaps[1], 0, 0), 0u);
      }
      if (w == 1 && h == 1 && keepsTheOnePixel.count(filter)) {
        EXPECT_EQ(ReadPixel(ResultPixmaps[1], 0, 0), TestPicturePixel(0, 0)) << filter;
      }
    }
  }
  ResetProgramState();
  ResetPlatform();
}

}  // namespace
