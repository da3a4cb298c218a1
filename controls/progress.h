// The striped progress bar shown while planes are built and while a filter result is rendered.
#pragma once

#include <string>

#include "platform/platform.h"

// The frame and stripe images, loaded once at start-up.
extern ImagePtr ProgressFrameImage, ProgressStripeImage;

// Draws the frame and every stripe reached so far before each present, so nothing depends on the
// window keeping its back buffer. Presents at most once per 60 Hz frame without waiting for it:
// the bar must not slow down the work it reports.
class ProgressDisplay {
 public:
  // frameX/frameY: where the frame image goes; stripeY: the stripes' top; label drawn at
  // (labelX, labelY) when not empty.
  ProgressDisplay(int frameX, int frameY, int stripeY, std::string label = {}, int labelX = 0,
                  int labelY = 0);
  // Shows the frame with the stripes 1..reached (stripe m at x = 289 + 10 m).
  void Show(int reached, bool force = false);
  int Reached() const { return reached_; }

 private:
  void Draw();
  int frameX_, frameY_, stripeY_;
  std::string label_;
  int labelX_, labelY_;
  int reached_ = 0;
  int lastPresentMs_ = -1000;
};
