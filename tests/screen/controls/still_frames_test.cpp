// Frames in which nothing changes are neither drawn nor presented, and leaving them out changes
// no pixel: each session runs twice, drawing every frame and leaving still frames out, and must
// show the same canvas after every Flip.
#include <functional>
#include <vector>

#include "app/menu.h"
#include "app/shared.h"
#include "controls/still_frames.h"
#include "tests/screen/screen_fixture.h"

namespace {

struct Frame {
  uint64_t canvas;  // FNV-1a of the canvas
  bool shown;       // presented as a changed frame
};

uint64_t CanvasHash() {
  uint64_t h = 1469598103934665603ull;
  const uint32_t* px = CanvasPixels();
  for (size_t i = 0; i < size_t(kCanvasW) * kCanvasH; ++i) h = (h ^ px[i]) * 1099511628211ull;
  return h;
}

class StillFramesTest : public ScreenTest {
 protected:
  // Runs `session` on a fresh program with a 640x480 picture; `script` sets the input of each
  // presented frame of the session (counted from 1). Returns what every Flip showed.
  std::vector<Frame> Run(bool leaveOutStillFrames, const std::function<void(int, InputState&)>& script,
                         const std::function<void()>& session) {
    ResetPlatform();
    ResetProgramState();
    StillFrames.enabled = leaveOutStillFrames;
    std::vector<Frame> frames;
    int shownBefore = 0;
    bool started = false;
    Headless()->onFrame = [&](int, InputState& in, bool inPresent) {
      if (!inPresent || !started) return;
      frames.push_back({CanvasHash(), B().framesShown > shownBefore});
      shownBefore = B().framesShown;
      script(int(frames.size()), in);
    };
    Start(640, 480);
    shownBefore = B().framesShown;
    started = true;
    session();
    return frames;
  }

  // Both runs show the same pixels; the one leaving still frames out presents none of the
  // frames in [from, to) (1-based) and every frame of `moving`.
  void Compare(const std::function<void(int, InputState&)>& script, const std::function<void()>& session,
               const std::vector<std::pair<int, int>>& still, const std::vector<int>& moving) {
    const std::vector<Frame> reference = Run(false, script, session);
    const std::vector<Frame> lean = Run(true, script, session);
    ASSERT_EQ(lean.size(), reference.size());
    for (size_t i = 0; i < lean.size(); ++i)
      ASSERT_EQ(lean[i].canvas, reference[i].canvas) << "frame " << i + 1;
    for (const auto& [from, to] : still)
      for (int f = from; f < to; ++f) EXPECT_FALSE(lean[size_t(f - 1)].shown) << "frame " << f;
    for (int f : moving) EXPECT_TRUE(lean[size_t(f - 1)].shown) << "frame " << f;
    // Drawing every frame presents every frame.
    for (size_t i = 1; i < reference.size(); ++i) EXPECT_TRUE(reference[i].shown) << i + 1;
  }
};

void Pointer(InputState& in, int x, int y, bool left = false) {
  in.mouseX = x;
  in.mouseY = y;
  in.button[1] = left;
}

// Resting over the picture, a fade of the filter list, a drag of the picture, a wheel notch,
// resting again.
TEST_F(StillFramesTest, MainScreenAtRestPresentsNothingAndShowsTheSamePixels) {
  auto script = [](int f, InputState& in) {
    if (f < 30) Pointer(in, 400, 300);
    else if (f < 60) Pointer(in, 50, 234);  // filter cell 5: a 100 ms fade
    else if (f < 70) Pointer(in, 400 + (f - 60) * 3, 300, f > 60);  // the picture dragged
    else if (f == 70) Pointer(in, 430, 300);
    else if (f == 80) in.wheel += 1;
  };
  Compare(script, [] { for (int i = 0; i < 110; ++i) MainLoopPass(); },
          {{10, 30}, {50, 60}, {90, 110}}, {31, 32, 61, 65, 69, 81});
}

// The swirl dialog: resting, a slider dragged, resting, Escape.
TEST_F(StillFramesTest, DialogAtRestPresentsNothingAndShowsTheSamePixels) {
  auto script = [](int f, InputState& in) {
    if (f < 30) Pointer(in, 400, 580);
    else if (f < 40) Pointer(in, 136, 241 - (f - 30) * 5, f > 30);  // slider 1's knob
    else if (f < 70) Pointer(in, 136, 200);
    else in.key[kKeyEscape] = f == 70;
  };
  Compare(script, [] { OpenFilter(5); },
          {{10, 30}, {50, 70}}, {2, 33, 36, 39});
}

TEST_F(StillFramesTest, PreviewSizeDialogAtRestPresentsNothingAndShowsTheSamePixels) {
  auto script = [](int f, InputState& in) {
    if (f < 30) Pointer(in, 400, 580);
    else if (f < 40) Pointer(in, 599, 200 + (f - 30) * 4, f > 30);  // slider 3's bar
    else if (f < 70) Pointer(in, 599, 240);
    else in.key[kKeyEscape] = f == 70;
  };
  Compare(script, [] { RunMenuCommand(kMenuPreviewSize); },
          {{10, 30}, {50, 70}}, {33, 36, 39});
}

}  // namespace
