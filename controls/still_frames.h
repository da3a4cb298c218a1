// Lets a frame loop leave out the drawing of frames that would only repeat what the canvas already
// holds: while the user does nothing, an unchanged screen costs no raster work, no upload and no
// swap. The loop's logic (controls, docks, pacing, input) runs as in every other frame.
#pragma once

#include <cstdint>

class TStillFrames {
 public:
  // Call after Action.update, before the frame's drawing: true when the drawing may be left out.
  // That needs the input to have stood still for a few frames (no button, key, wheel or typed
  // character, the pointer where it was), the loop to report nothing moving by itself and the same
  // `state` (whatever else its picture depends on) as in its last drawn frame, and no drawing
  // by anyone else since then. While it returns true the canvas is frozen until Drawn().
  bool Begin(uint64_t state, bool moving);
  // Call after the frame's drawing, before Flip or anything else that draws: unfreezes the
  // canvas, or records what was drawn. Only the first call after Begin counts.
  void Drawn();

  bool enabled = true;  // false draws every frame, as the reference for the pixels

 private:
  int quietFrames_ = 0;
  int32_t lastX_ = 0, lastY_ = 0;
  uint64_t state_ = 0, drawnState_ = 0;
  uint64_t drawnGeneration_ = ~uint64_t(0);
  bool skipping_ = false;
  bool begun_ = false;
};

// Shared by the main screen and the dialogs: another loop's drawing moves the canvas on, so a
// loop never mistakes what another one drew for its own frame.
extern TStillFrames StillFrames;

// Folds values into a state key for TStillFrames::Begin.
inline uint64_t MixState(uint64_t key, uint64_t value) {
  return (key ^ value) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
}
