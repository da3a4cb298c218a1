// Shared set-up of the control and dock tests: a fresh headless platform, a fresh Action, and
// one call to script a frame of pointer and button input.
#pragma once

#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "codec/picture_files.h"
#include "controls/action.h"
#include "platform/backend.h"
#include "platform/platform.h"

enum MouseButtons { kNoButton = 0, kLeft = 1, kRight = 2 };

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatform();
    Action = TAction{};
    TickTimer.reset();
  }
  void TearDown() override { TickTimer.reset(); }

  // Sets pointer, buttons and wheel notches rolled this frame, then takes the snapshot.
  static void Frame(int x, int y, int buttons = kNoButton, int wheelNotches = 0) {
    Input(x, y, buttons, wheelNotches);
    Action.update();
  }
  // The same without the snapshot, for the docks, which read the platform directly.
  static void Input(int x, int y, int buttons = kNoButton, int wheelNotches = 0) {
    InputState& in = CurrentInput();
    in.mouseX = x;
    in.mouseY = y;
    in.button[1] = (buttons & kLeft) != 0;
    in.button[2] = (buttons & kRight) != 0;
    in.wheel += wheelNotches;
  }
  static void SetTime(double ms) { Headless()->nowMs = ms; }

  // A plain drawable image of the given size, independent of the artwork.
  static ImagePtr SolidImage(int w, int h, uint32_t argb = 0xFF808080u) {
    PixmapPtr p = NewPixmap(w, h, kARGB32);
    ClearPixels(p, argb);
    return LoadDrawImage(p);
  }

  // A strip of `count` cells of w x h laid side by side (or stacked when `vertical`), cell i
  // filled with colour(i), loaded as a multi-frame image through a temporary PNG.
  static ImagePtr StripImage(int w, int h, int count, bool vertical,
                             const std::function<uint32_t(int)>& colour) {
    PixmapPtr p = NewPixmap(vertical ? w : w * count, vertical ? h * count : h, kARGB32);
    for (int i = 0; i < count; ++i)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          WritePixel(p, vertical ? x : i * w + x, vertical ? i * h + y : y, colour(i));
    // A file of its own for every call: test processes run side by side and must never read a
    // strip that another one is rewriting.
    static int serial = 0;
    const std::string path = testing::TempDir() + "lumora_strip_" + std::to_string(::getpid()) + "_" +
                             std::to_string(++serial) + ".png";
    if (!SavePixmapAsPNG(p, path, 1)) return nullptr;
    ImagePtr image = LoadDrawAnimImage(path, w, h, 0, count);
    std::remove(path.c_str());
    return image;
  }
};
