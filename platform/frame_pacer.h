// Paces frames to absolute deadlines one period apart, so that the average rate stays exact
// whatever each frame's work costs. A frame that comes more than a period after its deadline
// starts a new schedule: falling behind never causes a burst of frames to catch up.
#pragma once

#include <algorithm>
#include <chrono>

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(Clock::duration period) : period_(period) {}

  // For the frame about to be presented at `now`: the time to wait until (`now` itself when
  // the frame is already due).
  Clock::time_point Next(Clock::time_point now) {
    if (!started_ || now - deadline_ > period_) {
      deadline_ = now;
      started_ = true;
    }
    const Clock::time_point due = std::max(now, deadline_);
    deadline_ += period_;
    return due;
  }

 private:
  Clock::duration period_;
  Clock::time_point deadline_{};
  bool started_ = false;
};
