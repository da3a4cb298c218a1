// Runs the program's own loops on the headless backend: a fresh program, a picture of a chosen
// size as result 0, scripted input per frame and scripted dialog answers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "app/program.h"
#include "app/shared.h"
#include "app/state.h"
#include "platform/backend.h"
#include "platform/platform.h"

// A picture whose pixels are a function of their position, so results can be told apart.
inline uint32_t TestPicturePixel(int x, int y) {
  return 0xFF000000u | uint32_t((x * 7 + y) & 255) << 16 | uint32_t((y * 5) & 255) << 8 |
         uint32_t((x * y) & 255);
}

// The key code of Ctrl, and the middle of a dialog's six sliders from left to right (three under
// each picture).
constexpr int kCtrlKey = 162;
constexpr int kSliderX[6] = {70, 135, 200, 598, 663, 728};

inline PixmapPtr MakeTestPicture(int w, int h) {
  PixmapPtr p = NewPixmap(w, h, kRGB24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) WritePixel(p, x, y, TestPicturePixel(x, y));
  return p;
}

class ScreenTest : public ::testing::Test {
 protected:
  using Step = std::function<void(InputState&)>;

  void SetUp() override {
    ResetPlatform();
    ResetProgramState();
    dir_ = std::filesystem::temp_directory_path() /
           ("lumora-screen-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    oldHome_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", dir_.c_str(), 1);
    Headless()->onFrame = [this](int, InputState& input, bool) {
      if (steps_.empty()) return;
      Step step = std::move(steps_.front());
      steps_.pop_front();
      if (step) step(input);
    };
  }

  void TearDown() override {
    setenv("HOME", oldHome_.c_str(), 1);
    ResetProgramState();
    ResetPlatform();
    std::filesystem::remove_all(dir_);
  }

  // Starts the program with a w x h test picture as result 0.
  void Start(int w, int h) { StartLumora(MakeTestPicture(w, h)); }

  HeadlessBackend& B() { return *Headless(); }
  InputState& In() { return CurrentInput(); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Input changes applied one per presented or pumped frame, in order; nullptr steps wait.
  void Then(Step step) { steps_.push_back(std::move(step)); }
  void Wait(int frames) {
    for (int i = 0; i < frames; ++i) steps_.push_back(nullptr);
  }
  static Step Key(int code, bool down) {
    return [=](InputState& in) { in.key[code] = down; };
  }
  static Step Mouse(int x, int y, bool left = false) {
    return [=](InputState& in) {
      in.mouseX = x;
      in.mouseY = y;
      in.button[1] = left;
    };
  }
  // Hover, press and release at a point, one frame each (a button must be hovered before a press
  // arms it).
  void Click(int x, int y) {
    Then(Mouse(x, y));
    Then(Mouse(x, y));
    Then(Mouse(x, y, true));
    Then(Mouse(x, y));
  }
  // A key pressed for one frame and released.
  void Tap(int code) {
    Then(Key(code, true));
    Then(Key(code, false));
  }

  // A drag from (x0, y0) to (x1, y1) with Ctrl held: in a dialog, the centre follows the pointer.
  void CtrlDrag(int x0, int y0, int x1, int y1) {
    Then(Key(kCtrlKey, true));
    Then(Mouse(x0, y0));
    Wait(1);
    Then(Mouse(x0, y0, true));
    Then(Mouse(x1, y1, true));
    Then(Mouse(x1, y1, false));
    Then(Key(kCtrlKey, false));
  }
  // Wheel notches over filter slider `i`, one a frame: the value walks off the drag grid (0.01 added
  // fifty times to 0 is 0.49999979, not 0.5).
  void WheelNotchesOnSlider(int i, int notches) {
    Then(Mouse(FilterSliders[size_t(i)].Links + 19, 200));
    Wait(1);
    for (int n = 0; n < std::abs(notches); ++n)
      Then([=](InputState& in) { in.wheel += notches > 0 ? 1 : -1; });
    Wait(1);
  }
  // A click on the middle row of filter slider `i`'s knob: the drag puts the value back on the
  // grid of whole pixels, by less than a reported change when it lay that close to it.
  void ClickKnobMiddle(int i) {
    Then([=](InputState& in) {
      const TVerticalSlider& s = FilterSliders[size_t(i)];
      in.mouseX = s.Links + 19;
      in.mouseY = TruncToInt(s.ButtonPosition) + s.HalfButton;
    });
    Wait(1);
    Then([](InputState& in) { in.button[1] = true; });
    Then([](InputState& in) { in.button[1] = false; });
  }

  // Main-loop passes.
  void Passes(int n) {
    for (int i = 0; i < n; ++i) MainLoopPass();
  }

  bool ended(const std::function<void()>& run) {
    try {
      run();
    } catch (const ProgramEnded&) {
      return true;
    }
    return false;
  }

  std::filesystem::path dir_;
  std::string oldHome_;
  std::deque<Step> steps_;
};
