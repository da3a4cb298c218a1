// The program's one input snapshot, taken once per frame. Controls, regions and docks read this
// instead of the platform, so that everything within a frame sees the same input.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class TAction {
 public:
  uint8_t changed = 0;  // this update saw a watched change
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Memo_X = 0;
  int32_t Memo_Y = 0;
  uint8_t MouseKey = 0;  // 0 none, 1 left, 2 right; left wins when both are held
  int32_t Z = 0;
  int32_t Memo_Z = 0;
  int32_t changed_Z = 0;  // wheel notches since the previous update, + away from the user
  int32_t Char = 0;
  int32_t Memo_Char = 0;
  uint8_t Strg = 0;
  uint8_t Alt = 0;
  uint8_t Space = 0;
  uint8_t Enter = 0;
  uint8_t Arrow = 0;  // 1 Left, 2 Right, 3 Down, 4 Up, 5 Page Down, 6 Page Up
  uint8_t Escape = 0;
  uint8_t Close = 0;

  void update();
  // Blocks on the 60 Hz TickTimer until an update sees a watched change.
  void wait();
  // Empties the platform's input queues and resets the snapshot; the parameters are unused.
  void flush(int, int);
};

extern TAction Action;
extern TickTimerPtr TickTimer;  // created at start-up; wait() creates it when missing
