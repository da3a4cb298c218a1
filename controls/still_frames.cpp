#include "controls/still_frames.h"

#include "controls/action.h"
#include "platform/platform.h"

TStillFrames StillFrames;

namespace {

// Two quiet frames let the controls settle into their resting state (a press region passes
// from "released" to "hovered" in the first); the frames after them repeat the second.
constexpr int kQuietFramesBeforeSkipping = 3;

bool InputQuiet(const TAction& a) {
  return a.changed == 0 && a.MouseKey == 0 && a.changed_Z == 0 && a.Char == 0 && a.Strg == 0 &&
         a.Alt == 0 && a.Space == 0 && a.Enter == 0 && a.Arrow == 0 && a.Escape == 0 &&
         a.Close == 0;
}

}  // namespace

bool TStillFrames::Begin(uint64_t state, bool moving) {
  const bool quiet = InputQuiet(Action) && Action.X == lastX_ && Action.Y == lastY_;
  lastX_ = Action.X;
  lastY_ = Action.Y;
  quietFrames_ = quiet ? quietFrames_ + 1 : 0;
  state_ = state;
  skipping_ = enabled && quietFrames_ >= kQuietFramesBeforeSkipping && !moving &&
              state == drawnState_ && CanvasGeneration() == drawnGeneration_;
  if (skipping_) FreezeCanvas(true);
  begun_ = true;
  return skipping_;
}

void TStillFrames::Drawn() {
  if (!begun_) return;
  begun_ = false;
  if (skipping_) {
    FreezeCanvas(false);
    skipping_ = false;
    return;
  }
  drawnState_ = state_;
  drawnGeneration_ = CanvasGeneration();
}
