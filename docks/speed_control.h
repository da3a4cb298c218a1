// Turns wall-clock time into animation phases so animations run at the same speed whatever the
// frame rate. Seven channels (one-shot ramp, sawtooth, triangle, full wave, and the last three
// again running backwards through the delay), each shaped by one of sixteen easing curves.
#pragma once

#include <array>
#include <cstdint>

class TSpeedControl {
 public:
  int32_t StartTime = 0;
  int32_t RealStartPoint = 0;  // StartTime + delay
  int32_t Now = 0;
  int32_t Duration = 0;     // Now - StartTime
  int32_t Repetitions = 0;  // whole periods since RealStartPoint, negative before it
  float GeneralState = 0;   // fraction of the current period
  std::array<float, 7> AbsState = {};
  std::array<int32_t, 7> Sign = {};

  void Start();
  void UpdateTime();
  // Needs a positive period; reads Now, so call UpdateTime first.
  void UpdateStates(int32_t period, int32_t delay);
  float GetValue(uint8_t channel, uint8_t curve) const;
};
