// The partial-toning dialog on the headless backend: its result against lumora-batch run with the
// dialog's own recipe step, the pipette pointer over the pickers, Ctrl+drag and Ctrl+wheel.
#include <sys/wait.h>

#include "app/history.h"
#include "codec/picture_files.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/preview.h"
#include "tests/screen/screen_fixture.h"
#include "tests/batch_support.h"

namespace {

constexpr int kW = 64, kH = 48;

// The test picture with an alpha that runs through every value, 0 and 128 included.
PixmapPtr PictureWithAlpha() {
  PixmapPtr p = NewPixmap(kW, kH, kARGB32);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      WritePixel(p, x, y, (TestPicturePixel(x, y) & 0xFFFFFFu) | uint32_t((x * 4 + y * 3) & 255) << 24);
  return p;
}

// The middle of basic colour i in the top row of the left (0) or right (1) picker.
std::pair<int, int> BasicCell(int picker, int i) { return {(picker == 0 ? 35 : 570) + 24 + 15 * i, 433}; }

class PartialToningDialogTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StartLumora(PictureWithAlpha());
    original_ = ResultPixmaps[0];
  }

  // Runs the dialog on the current result, as the main loop does.
  std::string RunDialog() {
    original_ = ResultPixmaps[size_t(CurrentResult)];
    before_ = LastResult;
    if (PlanesResult != CurrentResult) BuildPlanes();
    FitPreview();
    auto dialog = NewPartialToningDialog();
    AddAppliedResult(RunFilterDialog(*dialog));
    PlanesResult = CurrentResult;
    // The key that left the dialog is let go before the next one opens.
    steps_.clear();
    In().key[13] = In().key[27] = false;
    return dialog->RecipeStep();
  }

  // lumora-batch with the dialog's step on the original gives the dialog's result, pixel for
  // pixel, and the dialog kept the picture's alpha in its result and in the planes.
  void ExpectBatchAgrees(const std::string& step) {
    ASSERT_EQ(LastResult, before_ + 1) << step;
    const PixmapPtr& dialogResult = ResultPixmaps[size_t(LastResult)];
    const std::string in = Path("in.png"), out = Path("out.png");
    ASSERT_TRUE(SavePixmapAsPNG(original_, in, 1));
    const BatchRun run = RunBatchProgram(step + " " + ShellQuoted(in) + " " + ShellQuoted(out));
    ASSERT_EQ(run.status, 0) << step << "\n" << run.err;
    const PixmapPtr batch = LoadPixmap(out);
    ASSERT_TRUE(batch);
    int alpha = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint32_t result = ReadPixel(dialogResult, x, y);
        alpha += (result >> 24) != (ReadPixel(original_, x, y) >> 24);
        alpha += PlaneA[PlaneIndex(x, y)] != (result >> 24);
      }
    EXPECT_EQ(DifferentPixels(batch, dialogResult), 0) << step;
    EXPECT_EQ(alpha, 0) << step;
    EXPECT_GT(DifferentPixels(dialogResult, original_), kW * kH / 4) << step;
  }

  void WheelAt(int x, int y, int notches) {
    Then(Mouse(x, y));
    Wait(1);
    Then([=](InputState& in) { in.wheel += notches; });
    Wait(1);
  }

  int PreviewX() const { return PreviewLeft + PreviewW / 2; }
  int PreviewY() const { return PreviewTop + PreviewH / 2; }

  PixmapPtr original_;
  int before_ = 0;
};

TEST_F(PartialToningDialogTest, EnterAtOnceGivesTheStartRecipe) {
  Wait(2);
  Tap(13);
  const std::string step = RunDialog();
  // 0.45 of MaxX 63 and 0.55 of MaxY 47, truncated.
  EXPECT_EQ(step,
            "partial-toning pattern=rings left=255,128,0 right=0,0,0 left-strength=-0.199999988 "
            "right-strength=0.600000024 centerx=28 centery=25 angle=0 size=0.125");
  ExpectBatchAgrees(step);
  // Without parameters lumora-batch gives the dialog's start.
  ExpectBatchAgrees("partial-toning");
}

TEST_F(PartialToningDialogTest, EveryPatternAgreesWithLumoraBatch) {
  const char* const words[] = {"bands", "checks", "rings", "sectors"};
  for (int pattern = 0; pattern < 4; ++pattern) {
    SCOPED_TRACE(words[pattern]);
    Wait(2);
    // Direction first: in rings the direction slider is hidden and the wheel leaves it alone.
    WheelAt(kSliderX[3], 200, 7);
    Click(250 + 100 * pattern, 39);
    WheelAt(kSliderX[3], 200, 11);
    WheelAt(kSliderX[4], 200, 30);  // pattern size
    WheelAt(kSliderX[0], 200, 40);  // left strength
    WheelAt(kSliderX[5], 200, -75);  // right strength, negative
    auto [lx, ly] = BasicCell(0, 7);
    Click(lx, ly);
    auto [rx, ry] = BasicCell(1, 2);
    Click(rx, ry);
    Tap(13);
    const std::string step = RunDialog();
    EXPECT_NE(step.find(std::string("pattern=") + words[pattern] + " left=0,255,255 right=255,128,0"),
              std::string::npos)
        << step;
    const float angle = 180 * FilterSliders[3].Value;
    EXPECT_NEAR(angle, pattern == 2 ? 0 : 180 * 0.11f, 1e-4);
    ExpectBatchAgrees(step);
  }
}

TEST_F(PartialToningDialogTest, PipetteOverThePickersAndThePointerBackOnEveryWayOut) {
  struct Case {
    int picker, key;
  };
  for (Case c : {Case{0, 13}, {1, 27}, {0, 27}, {1, 13}}) {
    SCOPED_TRACE(c.key);
    bool overPicker = true, offPicker = false, backOver = true;
    Wait(2);
    auto [x, y] = BasicCell(c.picker, 5);
    Then(Mouse(x, y + 60));
    Wait(2);
    Then([&](InputState&) { overPicker = B().pointerVisible; });
    Then(Mouse(400, 560));
    Wait(2);
    Then([&](InputState&) { offPicker = B().pointerVisible; });
    Then(Mouse(x, y + 60));
    Wait(2);
    Then([&](InputState&) { backOver = B().pointerVisible; });
    Tap(c.key);
    const int before = LastResult;
    RunDialog();
    EXPECT_FALSE(overPicker);
    EXPECT_TRUE(offPicker);
    EXPECT_FALSE(backOver);
    EXPECT_TRUE(B().pointerVisible);
    EXPECT_EQ(LastResult, c.key == 13 ? before + 1 : before);
  }
}

TEST_F(PartialToningDialogTest, CtrlDragMovesTheCentreAndCtrlWheelThePatternSize) {
  FitPreview();
  const float previewStep = PreviewStep;
  const int px = PreviewLeft + PreviewW / 4, py = PreviewTop + PreviewH * 3 / 4;
  Wait(2);
  Then(Key(kCtrlKey, true));
  Then(Mouse(PreviewX(), PreviewY()));
  Then(Mouse(PreviewX(), PreviewY(), true));
  Then(Mouse(px, py, true));
  Wait(1);
  Then(Mouse(px, py));
  int centerX = -1, centerY = -1;
  Then([&](InputState&) {
    centerX = CenterX;
    centerY = CenterY;
  });
  // 1/60 of the size slider a notch, limited to the slider's range; the preview keeps its zoom.
  WheelAt(PreviewX(), PreviewY(), 3);
  float size3 = 0;
  Then([&](InputState&) { size3 = FilterSliders[4].Value; });
  WheelAt(PreviewX(), PreviewY(), -100);
  float size0 = 1;
  Then([&](InputState&) { size0 = FilterSliders[4].Value; });
  WheelAt(PreviewX(), PreviewY(), 9);
  Then(Key(kCtrlKey, false));
  Click(250, 39);  // bands
  Tap(13);
  const std::string step = RunDialog();
  EXPECT_EQ(centerX, int(1.0 * (px - PreviewLeft) / PreviewW * (kW - 1)));
  EXPECT_EQ(centerY, int(1.0 * (py - PreviewTop) / PreviewH * (kH - 1)));
  EXPECT_EQ(FilterSliders[1].Value, float(1.0 * centerX / (kW - 1)));
  EXPECT_EQ(FilterSliders[2].Value, float(1.0 - 1.0 * centerY / (kH - 1)));  // the top is the picture's top
  EXPECT_FLOAT_EQ(size3, 0.125f + 3 / 60.0f);
  EXPECT_EQ(size0, 0.0f);
  EXPECT_FLOAT_EQ(FilterSliders[4].Value, 9 / 60.0f);
  EXPECT_EQ(PreviewStep, previewStep);
  EXPECT_NE(step.find(" centerx=" + std::to_string(centerX) + " centery=" + std::to_string(centerY) + " "),
            std::string::npos)
      << step;
  ExpectBatchAgrees(step);
}

}  // namespace
