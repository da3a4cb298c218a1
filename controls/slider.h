// Self-drawn vertical slider holding a value from 0.0 (button at the bottom) to 1.0 (top). Moved
// by dragging the button or the bar, by the wheel while hovered, or by setValue from the program.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

class TVerticalSlider {
 public:
  int32_t Links = 0;
  int32_t Oben = 0;
  int32_t Rechts = 0;
  int32_t Unten = 0;
  ImagePtr BarImage;     // handle top-left
  ImagePtr ButtonImage;  // handle top-left
  uint8_t activ = 0;     // 0 idle, 1 pointer over the bar, 2 dragging
  float Wheelspeed = 0;
  float SliderLength = 0;  // button travel: bar height - button height
  float SliderEnd = 0;     // lowest button top: Oben + SliderLength
  float MemoValue = 0;     // value last reported as changed
  float Value = 0;
  float ButtonPosition = 0;  // window y of the button's top edge
  int32_t HalfButton = 0;

  static TVerticalSlider build(int32_t x, int32_t y, const std::string& barPath,
                               const std::string& buttonPath, float start, float speed);
  static TVerticalSlider build(int32_t x, int32_t y, ImagePtr bar, ImagePtr button, float start,
                               float speed);
  uint8_t show();
  uint8_t setValue(float v);
  uint8_t show_without_action();
  // A slider at (x, y) sharing this one's pictures and measures.
  TVerticalSlider clone(int32_t x, int32_t y, float start, float speed) const;

  bool contains(int32_t x, int32_t y) const {
    return Links < x && x < Rechts && Oben < y && y < Unten;
  }

 private:
  void place(int32_t x, int32_t y);
  void start(float start, float speed);
};
