// The concentric, axis and two-axes distortion dialogs on the headless backend: what Enter applies
// after the user's actions is what lumora-batch gives with the dialog's step, and the defaults
// of lumora-batch are the dialogs' start values.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/history.h"
#include "app/program.h"
#include "codec/picture_files.h"
#include "filters/axis_distortion_lanes.h"
#include "filters/concentric.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/preview.h"
#include "filters/recipe_text.h"
#include "tests/screen/screen_fixture.h"
#include "tests/batch_support.h"

namespace {

class WavesDialogTest : public ScreenTest {
 protected:
  // Builds the planes and the preview geometry as opening a filter does.
  void Open(int w, int h) {
    Start(w, h);
    Tap(27);
    OpenFilter(0);
    FitPreview();
  }

  // Pixels of the built lumora-batch with `args` (filter name and name=value pairs) on result 0.
  PixmapPtr Batch(const std::string& args) {
    const std::string in = Path("in.png"), out = Path("out.png");
    EXPECT_TRUE(SavePixmapAsPNG(ResultPixmaps[0], in, 5));
    std::filesystem::remove(out);
    const BatchRun run = RunBatchProgram(args + " " + ShellQuoted(in) + " " + ShellQuoted(out));
    EXPECT_EQ(run.status, 0) << args << "\n" << run.err;
    return LoadPixmap(out);
  }

  void CtrlWheel(int x, int y, int notches) {
    Then(Key(162, true));
    Then(Mouse(x, y));
    Wait(1);
    Then([=](InputState& in) { in.wheel += notches; });
    Wait(1);
    Then(Key(162, false));
  }
};

using Factory = std::unique_ptr<FilterDialog> (*)();

TEST_F(WavesDialogTest, EnterGivesThePixelsOfTheBatchStep) {
  struct Case {
    const char* what;
    Factory make;
    std::function<void()> act;
    const char* stepStart;  // the step begins so
    const char* defaults;   // lumora-batch without numbers that gives the same, or "" when moved
  } cases[] = {
      {"concentric at its start", NewConcentricDialog, [] {},
       "concentric centerx=59 centery=44 wave=sine ", "concentric"},
      {"concentric, Kosinus chosen", NewConcentricDialog, [this] { Click(350, 39); },
       "concentric centerx=59 centery=44 wave=cosine ", "concentric wave=cosine"},
      {"concentric, Tangens, Ctrl+wheel", NewConcentricDialog,
       [this] {
         Click(450, 39);
         CtrlWheel(350, 240, 5);
       },
       "concentric centerx=59 centery=44 wave=tangent ", ""},
      {"concentric, Ctrl+drag", NewConcentricDialog, [this] { CtrlDrag(350, 240, 300, 180); },
       "concentric centerx=", ""},
      {"axis at its start", NewAxisDistortionDialog, [] {},
       "axis-distortion centerx=59 centery=44 amplitude=", "axis-distortion"},
      {"axis, angle slider wheeled, Ctrl+drag", NewAxisDistortionDialog,
       [this] {
         Then(Mouse(729, 200));  // over slider 5
         Wait(1);
         Then([](InputState& in) { in.wheel += 3; });
         Wait(1);
         CtrlDrag(350, 240, 420, 300);
       },
       "axis-distortion centerx=", ""},
      {"two axes at their start", NewTwoAxesDistortionDialog, [] {},
       "two-axes-distortion centerx=59 centery=44 amplitude=", "two-axes-distortion"},
      {"two axes, Ctrl+wheel to the top", NewTwoAxesDistortionDialog,
       [this] { CtrlWheel(350, 240, 40); }, "two-axes-distortion centerx=59", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Open(120, 90);
    c.act();
    Wait(2);
    Tap(13);
    std::unique_ptr<FilterDialog> dialog = c.make();
    AddAppliedResult(RunFilterDialog(*dialog));
    ASSERT_EQ(LastResult, 1);
    const std::string step = dialog->RecipeStep();
    EXPECT_EQ(step.rfind(c.stepStart, 0), 0u) << step;
    EXPECT_GT(DifferentPixels(ResultPixmaps[0], ResultPixmaps[1]), 100) << step;  // the filter did something
    EXPECT_EQ(DifferentPixels(Batch(step), ResultPixmaps[1]), 0) << step;
    if (*c.defaults) {
      EXPECT_EQ(DifferentPixels(Batch(c.defaults), ResultPixmaps[1]), 0) << c.defaults;
    } else {  // the user's actions took effect
      EXPECT_GT(DifferentPixels(Batch(step.substr(0, step.find(' '))), ResultPixmaps[1]), 0) << step;
    }
  }
  // The last case wheeled the amplitude slider past its top: it stops at 1.
  EXPECT_EQ(FilterSliders[3].Value, 1.0f);
}

// A click that snaps the amplitude slider's knob by less than a reported change does not redraw
// the preview; the render and the step keep the amplitude that preview was plotted with.
TEST_F(WavesDialogTest, ConcentricRendersTheAmplitudeItsPreviewShowed) {
  Open(120, 90);
  WheelNotchesOnSlider(3, 20);
  Then([](InputState&) { EXPECT_EQ(FilterSliders[3].Value, 0.49999982f); });
  ClickKnobMiddle(3);
  Then([](InputState&) { EXPECT_EQ(FilterSliders[3].Value, 0.5f); });
  Tap(13);
  const std::unique_ptr<FilterDialog> dialog = NewConcentricDialog();
  AddAppliedResult(RunFilterDialog(*dialog));
  ASSERT_EQ(LastResult, 1);
  const int q = ConcentricRingUnit(119, 89);
  const std::string shown = RecipeFloat(ConcentricAmplitude(ConcentricWave::kSine, q, 0.49999982f));
  ASSERT_NE(shown, RecipeFloat(ConcentricAmplitude(ConcentricWave::kSine, q, 0.5f)));
  const std::string step = dialog->RecipeStep();
  EXPECT_NE(step.find(" amplitude=" + shown + " "), std::string::npos) << step;
  EXPECT_EQ(DifferentPixels(Batch(step), ResultPixmaps[1]), 0) << step;
}

// The axis distortions preview partly transparent pixels opaque; the result keeps their alpha.
TEST_F(WavesDialogTest, AxisPreviewIsOpaqueAndTheResultKeepsAlpha) {
  for (Factory make : {NewAxisDistortionDialog, NewTwoAxesDistortionDialog}) {
    TearDown();
    SetUp();
    PixmapPtr picture = NewPixmap(90, 70, kARGB32);
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 90; ++x) WritePixel(picture, x, y, (TestPicturePixel(x, y) & 0xFFFFFF) | 0x64000000u);
    StartLumora(picture);
    Tap(27);
    OpenFilter(0);
    FitPreview();
    std::vector<uint32_t> shown;
    Wait(2);
    Then([&](InputState&) { shown.assign(CanvasPixels(), CanvasPixels() + kCanvasW * kCanvasH); });
    Tap(13);
    std::unique_ptr<FilterDialog> dialog = make();
    AddAppliedResult(RunFilterDialog(*dialog));
    ASSERT_EQ(shown.size(), size_t(kCanvasW) * kCanvasH);
    const bool two = make == NewTwoAxesDistortionDialog;
    const AxisWaveParams p = two ? TwoAxesDistortionStart(89, 69) : AxisDistortionStart(89, 69);
    const AxisWaveMapping m = two ? MakeTwoAxesDistortionMapping(p, 89, 69) : MakeAxisDistortionMapping(p, 89, 69);
    const PreviewScan scan = CurrentPreviewScan();
    ASSERT_FALSE(scan.Empty());
    int wrong = 0;
    for (size_t i = 0; i < scan.u.size(); i += 7)
      for (size_t j = 0; j < scan.v.size(); j += 7) {
        const SourcePos s = AxisWaveSource(m, scan.u[i], scan.v[j]);
        const uint32_t want = TestPicturePixel(s.x, s.y) & 0xFFFFFF;
        wrong += (shown[size_t(scan.firstScreenY + int(j)) * kCanvasW + size_t(scan.firstScreenX + int(i))] & 0xFFFFFF) != want;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(ReadPixel(ResultPixmaps[1], 45, 35) >> 24, 0x64u);
  }
}

}  // namespace
