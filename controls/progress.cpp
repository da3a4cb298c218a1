/*
 * Draws the frame, an optional label and up to twenty stripes; Show ignores calls that reach no
 * further unless forced, and presents at most once per 16 ms.
 */
#include "controls/progress.h"

#include "platform/platform.h"

ImagePtr ProgressFrameImage, ProgressStripeImage;

ProgressDisplay::ProgressDisplay(int frameX, int frameY, int stripeY, std::string label, int labelX,
                                 int labelY)
    : frameX_(frameX), frameY_(frameY), stripeY_(stripeY), label_(std::move(label)),
      labelX_(labelX), labelY_(labelY) {}

void ProgressDisplay::Draw() {
  SetDrawScale(1, 1);
  DrawImageFrame(ProgressFrameImage, float(frameX_), float(frameY_), 0);
  if (!label_.empty()) DrawTextAt(label_, float(labelX_), float(labelY_));
  for (int m = 1; m <= reached_ && m <= 20; ++m)
    DrawImageFrame(ProgressStripeImage, float(289 + 10 * m), float(stripeY_), 0);
}

void ProgressDisplay::Show(int reached, bool force) {
  if (reached <= reached_ && !force) return;
  if (reached > reached_) reached_ = reached;
  const int now = MilliSecsNow();
  // A throttled call still keeps its higher count in reached_, so the next present draws it.
  if (!force && now - lastPresentMs_ < 16) return;
  lastPresentMs_ = now;
  Draw();
  Flip(0);
}
