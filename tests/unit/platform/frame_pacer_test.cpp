/*
 * Feeds FramePacer fixed times and checks when Next says each frame is due. Deadlines advance one
 * period from the previous deadline, not from when the frame ran, and Next returns the later of
 * deadline and now. A frame a little late keeps the schedule; one more than a period late starts a
 * new schedule from now, so missed frames are not caught up.
 */
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using Ms = std::chrono::milliseconds;

FramePacer::Clock::time_point At(int ms) { return FramePacer::Clock::time_point(Ms(ms)); }

TEST(FramePacer, WaitsForDeadlinesAndStartsOverWhenFarBehind) {
  struct Step {
    int now, due;
    const char* why;
  };
  const Step steps[] = {
      {1000, 1000, "first frame at once"},
      {1003, 1010, "early: wait for the deadline"},
      {1012, 1020, "next deadline one period after the last"},
      {1035, 1035, "late by half a period: at once"},
      {1041, 1041, "late by one ms: at once, schedule kept"},
      {1042, 1050, "back on schedule"},
      {1075, 1075, "late by more than a period: at once"},
      {1076, 1085, "new schedule from the late frame, no catching up"},
  };
  FramePacer pacer(Ms(10));
  for (const Step& s : steps)
    EXPECT_EQ(pacer.Next(At(s.now)), At(s.due)) << s.why << " (now " << s.now << ")";
}

TEST(FramePacer, AverageRateDoesNotDriftWithWorkPerFrame) {
  // 600 frames at 60 Hz, each taking 5 ms of work after its wait: frame 600 is due exactly
  // 10 s after the first, not 600 * (period + work) later.
  const auto period = std::chrono::nanoseconds(16'666'667);
  FramePacer pacer(period);
  FramePacer::Clock::time_point now = At(0), first = pacer.Next(now), due = first;
  for (int frame = 1; frame <= 600; ++frame) {
    // Each frame works 5 ms past its due time, so every call comes late but within one period.
    now = due + Ms(5);
    due = pacer.Next(now);
  }
  EXPECT_EQ(due - first, 600 * period);
}

}  // namespace
