// The colour-reduction and RGB-permutation dialogs on the headless backend, checked against the
// channel formulas and against lumora-batch run with the dialogs' own recipe step.
#include <sys/wait.h>

#include <cmath>

#include "app/history.h"
#include "codec/picture_files.h"
#include "controls/color_picker.h"
#include "filters/color_reduction.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/preview.h"
#include "tests/screen/screen_fixture.h"
#include "tests/batch_support.h"

namespace {

constexpr int kW = 64, kH = 48;

// The test picture with an alpha that runs through every value, 0 included.
PixmapPtr PictureWithAlpha() {
  PixmapPtr p = NewPixmap(kW, kH, kARGB32);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      WritePixel(p, x, y, (TestPicturePixel(x, y) & 0xFFFFFFu) | uint32_t((x * 4 + y * 3) & 255) << 24);
  return p;
}

class ColoursDialogTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StartLumora(PictureWithAlpha());
    original_ = ResultPixmaps[0];
  }

  // Runs a dialog the way the main loop does and returns its recipe step as it was left.
  std::string RunDialog(std::unique_ptr<FilterDialog> dialog) {
    if (PlanesResult != CurrentResult) BuildPlanes();
    FitPreview();
    AddAppliedResult(RunFilterDialog(*dialog));
    PlanesResult = CurrentResult;
    return dialog->RecipeStep();
  }

  // lumora-batch with `step` on the original picture, saved losslessly with its alpha.
  PixmapPtr Batch(const std::string& step) {
    const std::string in = Path("in.png"), out = Path("out.png");
    EXPECT_TRUE(SavePixmapAsPNG(original_, in, 1));
    const BatchRun run = RunBatchProgram(step + " " + ShellQuoted(in) + " " + ShellQuoted(out));
    EXPECT_EQ(run.status, 0) << step << "\n" << run.err;
    return LoadPixmap(out);
  }

  // Every pixel of the newest result equals colour(original pixel); the planes hold the result
  // and the alpha plane is the original's.
  template <class Colour>
  void ExpectResult(Colour&& colour) {
    ASSERT_EQ(LastResult, 1);
    const PixmapPtr& result = ResultPixmaps[1];
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint32_t in = ReadPixel(original_, x, y);
        wrong += ReadPixel(result, x, y) != colour(in);
        wrong += PlaneA[PlaneIndex(x, y)] != in >> 24;
        wrong += PlaneB[PlaneIndex(x, y)] != (ReadPixel(result, x, y) & 255);
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(PlanesResult, 1);
  }

  // lumora-batch with the dialog's recipe step gives the dialog's result, pixel for pixel.
  void ExpectBatchAgrees(const std::string& step) {
    const PixmapPtr batch = Batch(step);
    ASSERT_TRUE(batch);
    EXPECT_EQ(DifferentPixels(batch, ResultPixmaps[1]), 0) << step;
  }

  // Wheel notches over (x, y), the pointer resting there a frame first.
  void WheelAt(int x, int y, int notches) {
    Then(Mouse(x, y));
    Wait(1);
    Then([=](InputState& in) { in.wheel += notches; });
    Wait(1);
  }

  int PreviewX() const { return PreviewLeft + PreviewW / 2; }
  int PreviewY() const { return PreviewTop + PreviewH / 2; }

  PixmapPtr original_;
};

TEST_F(ColoursDialogTest, ColorReductionEnterAtOnceCopiesThePicture) {
  Wait(2);
  Tap(13);
  const std::string step = RunDialog(NewColorReductionDialog());
  EXPECT_EQ(step, "color-reduction red-step=1 green-step=1 blue-step=1 offset=0");
  ExpectResult([](uint32_t in) { return in; });
  ExpectBatchAgrees(step);
}

TEST_F(ColoursDialogTest, ColorReductionSlidersCtrlWheelAndApply) {
  FitPreview();
  const float previewStep = PreviewStep;
  WheelAt(200, 200, -3);  // slider 2: all three channels
  Then([](InputState&) {
    EXPECT_LT(FilterSliders[2].Value, 1.0f);
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(FilterSliders[size_t(i)].Value, FilterSliders[2].Value);
  });
  WheelAt(660, 200, -20);  // slider 4 alone
  Then([](InputState&) {
    EXPECT_LT(FilterSliders[4].Value, FilterSliders[2].Value);
    EXPECT_EQ(FilterSliders[3].Value, FilterSliders[2].Value);
  });
  // Ctrl+wheel over the preview: slider 2 by 0.02 a notch, down to 0, and no zoom.
  Then(Key(kCtrlKey, true));
  WheelAt(PreviewX(), PreviewY(), -100);
  Then([=](InputState&) {
    EXPECT_EQ(FilterSliders[2].Value, 0.0f);
    EXPECT_EQ(FilterSliders[5].Value, 0.0f);
    EXPECT_EQ(PreviewStep, previewStep);
  });
  WheelAt(PreviewX(), PreviewY(), 10);
  Then([](InputState&) { EXPECT_NEAR(FilterSliders[2].Value, 0.2f, 1e-6); });
  // Ctrl+wheel over a slider moves only that slider.
  WheelAt(600, 200, 5);
  Then(Key(kCtrlKey, false));
  WheelAt(130, 200, 40);  // slider 1: the offset
  Tap(13);
  const std::string step = RunDialog(NewColorReductionDialog());

  const float v2 = FilterSliders[2].Value, offset = FilterSliders[1].Value;
  EXPECT_NEAR(v2, 0.2f, 1e-6);
  EXPECT_GT(FilterSliders[3].Value, v2);
  EXPECT_GT(offset, 0.0f);
  std::array<int, 3> steps{}, offsets{};
  for (size_t c = 0; c < 3; ++c) {
    steps[c] = int(256.0 - FilterSliders[3 + c].Value * 255.0);
    offsets[c] = int(float(steps[c]) * offset);
  }
  EXPECT_EQ(steps[2], 204);
  ExpectResult([&](uint32_t in) {
    uint32_t out = in & 0xFF000000u;
    for (size_t c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * int(c), v = int(in >> shift & 255);
      out |= uint32_t(std::min(255, v / steps[c] * steps[c] + offsets[c])) << shift;
    }
    return out;
  });
  ExpectBatchAgrees(step);
}

// A click on the offset slider's knob that snaps it by less than a reported change leaves the
// offsets, the result and the step as the preview showed them: with all steps 2 and the slider
// wheeled to 0.49999979 the values stay 0, 2, 4 ..., not 1, 3, 5 ...
TEST_F(ColoursDialogTest, ColorReductionOffsetsIgnoreASilentSnapOfTheOffsetSlider) {
  // Slider 2 dragged one pixel below its top: every step 2.
  Then(Mouse(200, 300));
  Then(Mouse(200, 300, true));
  Then(Mouse(200, 115, true));
  Then(Mouse(200, 115));
  WheelNotchesOnSlider(1, 50);
  Then([](InputState&) { EXPECT_EQ(FilterSliders[1].Value, 0.49999979f); });
  ClickKnobMiddle(1);
  Then([](InputState&) { EXPECT_EQ(FilterSliders[1].Value, 0.5f); });
  Tap(13);
  const std::string step = RunDialog(NewColorReductionDialog());
  EXPECT_EQ(step, "color-reduction red-step=2 green-step=2 blue-step=2 offset=0.499999791");
  ExpectResult([](uint32_t in) { return in & 0xFFFEFEFEu; });
  ExpectBatchAgrees(step);
}

// A test dialog that counts its preview passes and Ctrl+wheel actions.
class CountingDialog : public FilterDialog {
 public:
  void Entry() override {}
  bool Controls() override {
    for (int i = 3; i <= 5; ++i) FilterSliders[size_t(i)].show();
    return false;
  }
  void PlotPreview() override { ++plots; }
  AppliedResult Apply() override { return {}; }
  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override { ++ctrlWheels; }
  const HelpPage& Help() const override {
    static const HelpPage page;
    return page;
  }
  int plots = 0, ctrlWheels = 0;
};

// The wheel acts on the preview only in a frame in which it turned over it: moving off the
// preview after a wheel turn, or coming back, neither zooms nor replots, and Ctrl+wheel over a
// slider is no Ctrl+wheel over the preview.
TEST_F(ColoursDialogTest, WheelActsOnlyWhenItTurnsOverThePreview) {
  FitPreview();
  CountingDialog dialog;
  float step = 0;
  int originX = 0, plots = 0;
  Wait(3);
  Then(Mouse(PreviewX(), PreviewY()));
  Wait(1);
  // The wheel turns, and in the next frame the pointer is off the preview.
  Then([](InputState& in) { in.wheel += 1; });
  Then(Mouse(700, 520));
  Wait(3);
  Then([&](InputState&) {
    step = PreviewStep;
    originX = PreviewOriginX;
    plots = dialog.plots;
  });
  Wait(3);
  Then(Mouse(PreviewX() + 7, PreviewY() + 3));
  Wait(4);
  Then([&](InputState&) {
    EXPECT_EQ(PreviewStep, step);
    EXPECT_EQ(PreviewOriginX, originX);
    EXPECT_EQ(dialog.plots, plots);
  });
  // Ctrl+wheel over the preview, then over a slider straight after.
  Then(Key(kCtrlKey, true));
  Wait(1);
  Then([](InputState& in) { in.wheel += 2; });
  Then(Mouse(600, 200));  // slider 3
  Wait(1);
  Then([](InputState& in) { in.wheel += 2; });
  Wait(1);
  Then([&](InputState&) { EXPECT_EQ(dialog.ctrlWheels, 1); });
  Then(Key(kCtrlKey, false));
  Tap(27);
  const float start = PreviewStep;
  AddAppliedResult(RunFilterDialog(dialog));
  EXPECT_NEAR(step, start + 0.2f, 1e-6);
  EXPECT_EQ(dialog.ctrlWheels, 1);
  EXPECT_EQ(dialog.plots, plots + 2);  // the Ctrl+wheel's two frames
}

// Picker k's basic colour i is at the middle of its cell in the top row.
std::pair<int, int> BasicCell(int k, int i) { return {565 + 24 + 15 * i, 40 + 180 * k + 13}; }

TEST_F(ColoursDialogTest, RGBPermutationPickersRandomButtonAndApply) {
  Wait(2);
  // The random button moves the pointer by one pixel, up or down.
  Click(400, 45);
  int movedTo = 0;
  Then([&](InputState& in) { movedTo = in.mouseY; });
  // Picker 0 blue, picker 1 red, picker 2 green: blue into red, red into green, green into blue.
  for (auto [k, i] : {std::pair{0, 9}, {1, 1}, {2, 5}}) {
    auto [x, y] = BasicCell(k, i);
    Click(x, y);
  }
  WheelAt(70, 200, -200);  // slider 0 down to no inversion, then up to 0.3
  WheelAt(70, 200, 30);
  WheelAt(135, 200, -200);
  WheelAt(200, 200, -200);
  Tap(13);
  const std::string step = RunDialog(NewRGBPermutationDialog());
  EXPECT_TRUE(movedTo == 44 || movedTo == 46) << movedTo;
  EXPECT_EQ(step.rfind("rgb-permutation red=0,0,255 green=255,0,0 blue=0,255,0 invert-red=", 0), 0u) << step;
  ASSERT_EQ(FilterSliders[1].Value, 0.0f);
  ASSERT_EQ(FilterSliders[2].Value, 0.0f);
  const double s0 = FilterSliders[0].Value;
  ExpectResult([&](uint32_t in) {
    const int r = int(in >> 16 & 255), g = int(in >> 8 & 255), b = int(in & 255);
    const int red = int((255 - r) * s0 + r * (1.0 - s0));
    return (in & 0xFF000000u) | uint32_t(b) << 16 | uint32_t(red) << 8 | uint32_t(g);
  });
  ExpectBatchAgrees(step);
}

TEST_F(ColoursDialogTest, RGBPermutationOpensWithARandomSettingAndCancelChangesNothing) {
  Wait(2);
  Tap(27);
  auto dialog = NewRGBPermutationDialog();
  const std::string step = RunDialog(std::move(dialog));
  EXPECT_EQ(LastResult, 0);
  // Three basic colours and inversions of 0 or 1.
  for (const char* name : {"red=", "green=", "blue="}) {
    const size_t at = step.find(name);
    ASSERT_NE(at, std::string::npos) << step;
    const std::string colour = step.substr(at + std::string(name).size(), step.find(' ', at) - at - std::string(name).size());
    bool basic = false;
    for (size_t i = 0; i < 12; ++i)
      basic |= colour == std::to_string(kPickerBasicRed[i]) + "," + std::to_string(kPickerBasicGreen[i]) + "," +
                             std::to_string(kPickerBasicBlue[i]);
    EXPECT_TRUE(basic) << colour;
  }
  for (size_t k = 0; k < 3; ++k)
    EXPECT_TRUE(FilterSliders[k].Value == 0.0f || FilterSliders[k].Value == 1.0f) << FilterSliders[k].Value;
}

}  // namespace
