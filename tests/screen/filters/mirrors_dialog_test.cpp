// The rotation-mirror, double-swirl and perspective dialogs on the headless backend: their
// controls and Ctrl shortcuts, Enter against lumora-batch with the dialog's own step, and the
// perspective's lower result becoming the working picture.
#include <sys/wait.h>

#include <memory>
#include <string>

#include "app/history.h"
#include "app/view.h"
#include "codec/picture_files.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/perspective.h"
#include "filters/preview.h"
#include "tests/screen/screen_fixture.h"
#include "tests/batch_support.h"

namespace {


// The test picture with some partly and fully transparent pixels.
PixmapPtr PictureWithClearPixels(int w, int h) {
  PixmapPtr p = NewPixmap(w, h, kARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t alpha = (x + 2 * y) % 9 == 0 ? 0x40u : (x * y) % 23 == 5 ? 0u : 0xFFu;
      WritePixel(p, x, y, (TestPicturePixel(x, y) & 0xFFFFFFu) | alpha << 24);
    }
  return p;
}

class MirrorsDialogTest : public ScreenTest {
 protected:
  // A fresh program with `picture` as result 0, for the cases of a table.
  void Restart(const PixmapPtr& picture) {
    ResetProgramState();
    ResetPlatform();
    steps_.clear();
    Headless()->onFrame = [this](int, InputState& input, bool) {
      if (steps_.empty()) return;
      Step step = std::move(steps_.front());
      steps_.pop_front();
      if (step) step(input);
    };
    StartLumora(picture);
  }

  // Runs the dialog as the main loop does for a chosen filter; returns its lumora-batch step.
  std::string Run(std::unique_ptr<FilterDialog> dialog) {
    if (PlanesResult != CurrentResult) BuildPlanes();
    FitPreview();
    FlushKeyboard();
    AddAppliedResult(RunFilterDialog(*dialog));
    PlanesResult = CurrentResult;
    return dialog->RecipeStep();
  }

  // lumora-batch with `step` on `picture`, as a user would run it.
  PixmapPtr Batch(const std::string& step, const PixmapPtr& picture) {
    EXPECT_TRUE(SavePixmapAsPNG(picture, Path("in.png"), 5));
    const BatchRun run = RunBatchProgram(step + " " + ShellQuoted(Path("in.png")) + " " + ShellQuoted(Path("out.png")));
    EXPECT_EQ(run.status, 0) << step << "\n" << run.err;
    return LoadPixmap(Path("out.png"));
  }

  static void ExpectSamePixels(const PixmapPtr& got, const PixmapPtr& want, const std::string& what) {
    ASSERT_TRUE(got && want) << what;
    ASSERT_EQ(PixmapW(got), PixmapW(want)) << what;
    ASSERT_EQ(PixmapH(got), PixmapH(want)) << what;
    EXPECT_EQ(DifferentPixels(got, want), 0) << what;
  }

  // Ctrl held, a press at (x0, y0) on the preview dragged to (x1, y1) and released.
  void Wheel(int x, int y, int notches, bool ctrl = false) {
    if (ctrl) Then(Key(kCtrlKey, true));
    Then(Mouse(x, y));
    Wait(1);
    Then([=](InputState& in) { in.wheel += notches; });
    Wait(1);
    if (ctrl) Then(Key(kCtrlKey, false));
  }
};

// Each dialog's Enter, right at the start and after its controls and shortcuts, gives the pixels
// of lumora-batch with the step the dialog reports; the batch's defaults are the dialog's start.
TEST_F(MirrorsDialogTest, EnterGivesTheLumoraBatchPixelsOfTheDialogsStep) {
  struct Case {
    const char* name;
    std::unique_ptr<FilterDialog> (*make)();
    std::function<void()> script;
    const char* expectInStep;
  } cases[] = {
      {"rotation-mirror", NewRotationMirrorDialog,
       [this] {
         CtrlDrag(350, 240, 330, 210);
         Wheel(400, 240, 2, true);  // the wedge turns by 6 degrees
         Wheel(664, 200, -3);       // a wider wedge
       },
       "angle=36 "},
      {"double-swirl", NewDoubleSwirlDialog,
       [this] {
         CtrlDrag(450, 200, 460, 260);  // right half: the right centre follows the pointer
         Wheel(664, 200, 1);            // an exponent that is not whole
         Wheel(400, 240, -5, true);     // strength 25
       },
       "strength=25 "},
      {"perspective", NewPerspectiveDialog,
       [this] {
         CtrlDrag(350, 240, 370, 190);  // vanishing point 0.35, tilt 0.25
         Wheel(400, 240, -3, true);     // light 0.6
       },
       "vanishing=0.349999994 "},
  };
  for (Case& c : cases) {
    for (bool changed : {false, true}) {
      Restart(PictureWithClearPixels(61, 47));
      const PixmapPtr original = ResultPixmaps[0];
      if (changed) c.script();
      Wait(2);
      Tap(13);
      const std::string step = Run(c.make());
      ASSERT_EQ(LastResult, 1) << c.name;
      EXPECT_EQ(step.rfind(std::string(c.name) + " ", 0), 0u) << step;
      if (changed) {
        EXPECT_NE(step.find(c.expectInStep), std::string::npos) << step;
      }
      ExpectSamePixels(ResultPixmaps[1], Batch(step, original), step);
      if (!changed) ExpectSamePixels(ResultPixmaps[1], Batch(c.name, original), c.name);
    }
  }
}

// The double swirl's Ctrl+drag: the pointer's side decides which centre it places, the other is
// mirrored about the dividing column, and slider 1 shows the distance.
TEST_F(MirrorsDialogTest, DoubleSwirlCtrlDragPlacesTheCentreOfItsSide) {
  Start(101, 61);  // dividing column 50
  for (int x : {450, 330}) {
    CtrlDrag(400, 240, x, 170);
    Tap(27);
    const std::string step = Run(NewDoubleSwirlDialog());
    const int p = TruncToInt(1.0 * (x - PreviewLeft) / PreviewW * 100);
    const int left = x > 400 ? 100 - p : p, right = 100 - left;
    EXPECT_NE(step.find("leftx=" + std::to_string(left) + " rightx=" + std::to_string(right) + " centery=" +
                        std::to_string(TruncToInt(1.0 * (170 - PreviewTop) / PreviewH * 60))),
              std::string::npos)
        << step;
    EXPECT_FLOAT_EQ(FilterSliders[1].Value, float((50.0 - left) / 50));
  }
  EXPECT_EQ(LastResult, 0);
}

// Applied, the perspective's lower result is the working picture: its planes, MaxY, the view and
// the preview of the next dialog all have the new height.
TEST_F(MirrorsDialogTest, PerspectiveResultBecomesTheLowerWorkingPicture) {
  Start(61, 47);
  const int viewYBefore = ViewY;
  Wait(2);
  Tap(13);
  OpenFilter(9);
  const PerspectiveBand band = PerspectiveResultBand(MakePerspectiveMapping({}, 60, 46));
  ASSERT_EQ(LastResult, 1);
  EXPECT_EQ(PixmapW(ResultPixmaps[1]), 61);
  EXPECT_EQ(PixmapH(ResultPixmaps[1]), band.height);
  EXPECT_EQ(CurrentImageH, band.height);
  EXPECT_EQ(MaxX, 60);
  EXPECT_EQ(MaxY, band.height - 1);
  EXPECT_EQ(PlaneA.size(), size_t(61 * band.height));
  EXPECT_EQ(PlaneR[PlaneIndex(30, band.height - 1)], ReadPixel(ResultPixmaps[1], 30, band.height - 1) >> 16 & 255);
  EXPECT_NE(ViewY, viewYBefore);
  // The preview was refitted at once: the lower picture at 1:1, centred.
  EXPECT_EQ(PreviewLimitY, band.height - 1);
  EXPECT_EQ(PreviewOriginY, TruncToInt(PreviewTop + 0.5 * (PreviewH - (band.height - 1))));
  // The next dialog starts on the lower picture: its centre row and the rows of its preview.
  Wait(2);
  Tap(27);
  OpenFilter(1);
  EXPECT_EQ(CenterY, (band.height - 1) / 2);
  EXPECT_EQ(int(CurrentPreviewScan().v.size()), band.height);
}

// A flipped plane on a low picture keeps a result two rows high (the centre row and the one above
// it), which the next filter works on.
TEST_F(MirrorsDialogTest, FlippedPlaneOnALowPictureKeepsTwoRows) {
  Start(100, 100);
  CtrlDrag(400, 200, 400, PreviewTop + 55 * PreviewH / 100);  // tilt 0.55: upside down, factor 54
  Wait(2);
  Tap(13);
  const std::string step = Run(NewPerspectiveDialog());
  EXPECT_NE(step.find("tilt=0.550000012 "), std::string::npos) << step;
  ASSERT_EQ(LastResult, 1);
  EXPECT_EQ(PixmapH(ResultPixmaps[1]), 2);
  EXPECT_EQ(MaxY, 1);
  // The lower row shows the centre row of the picture (CenterY 50), lit, the upper one nothing.
  EXPECT_EQ(ReadPixel(ResultPixmaps[1], 40, 0), 0u);
  EXPECT_EQ(ReadPixel(ResultPixmaps[1], 50, 1) >> 24, 0xFFu);
  Wait(2);
  Tap(13);
  OpenFilter(5);
  EXPECT_EQ(LastResult, 2);
  EXPECT_EQ(PixmapH(ResultPixmaps[2]), 2);
}

// Points of the preview that show nothing keep the black square; the others show the lit
// picture.
TEST_F(MirrorsDialogTest, PerspectivePreviewLeavesPointsThatShowNothingBlack) {
  Start(61, 47);
  std::vector<uint32_t> canvas;
  Wait(2);
  Then([&](InputState&) { canvas.assign(CanvasPixels(), CanvasPixels() + kCanvasW * kCanvasH); });
  Tap(27);
  OpenFilter(9);
  ASSERT_FALSE(canvas.empty());
  const PerspectiveMapping m = MakePerspectiveMapping({}, 60, 46);
  const Planes planes = PlanesFromPixmap(ResultPixmaps[0]);
  int black = 0, shown = 0;
  for (int y = 0; y <= 46; ++y)
    for (int x = 0; x <= 60; ++x) {
      const uint32_t want = PerspectiveColour(m, planes.View(), float(x), float(y));
      const uint32_t got = canvas[size_t(PreviewOriginY + y) * kCanvasW + size_t(PreviewOriginX + x)];
      ASSERT_EQ(got, want == 0 ? 0xFF000000u : want) << x << "," << y;
      (want == 0 ? black : shown)++;
    }
  EXPECT_GT(black, 500);
  EXPECT_GT(shown, 500);
}

// Pictures one or two pixels wide or high: Ctrl+drag and Ctrl+wheel neither fail nor put a NaN
// into a slider; the double swirl leaves a picture without a half diagonal as it is.
TEST_F(MirrorsDialogTest, CtrlShortcutsOnTinyPictures) {
  for (auto [w, h] : {std::pair{1, 1}, {2, 1}, {1, 30}, {30, 1}}) {
    for (auto make : {NewRotationMirrorDialog, NewDoubleSwirlDialog, NewPerspectiveDialog}) {
      Restart(MakeTestPicture(w, h));
      CtrlDrag(400, 240, 420, 250);
      Wheel(400, 240, 1, true);
      Wait(2);
      Tap(13);
      Run(make());
      ASSERT_EQ(LastResult, 1) << w << "x" << h;
      for (int i = 1; i <= 4; ++i) EXPECT_TRUE(FilterSliders[i].Value >= 0 && FilterSliders[i].Value <= 1) << i;
      if (make == NewDoubleSwirlDialog && h == 1 && w <= 2) {
        for (int x = 0; x < w; ++x) EXPECT_EQ(ReadPixel(ResultPixmaps[1], x, 0), TestPicturePixel(x, 0));
      }
    }
  }
}

}  // namespace
