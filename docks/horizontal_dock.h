// The main menu: a horizontal magnifying dock standing on the bottom edge of the main screen; the
// cell under the pointer also shows its title.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docks/speed_control.h"
#include "platform/platform.h"

class TMacDockImitat_Horizontal {
 public:
  int32_t WholeWidth = 0;
  int32_t HalfWidth = 0;
  int32_t FrameCount = 0;  // index of the last cell
  ImagePtr Image;          // symbols, one frame per cell, handle at the cell centre
  ImagePtr Titels;         // names, same cells; may be absent
  int32_t FrameWidth = 0;
  int32_t HalfFrameHeight = 0;
  float GeneralZoom = 0;
  int32_t TopY = 0;  // sensitive height above the bottom edge
  float Interval = 0;
  TSpeedControl SpeedControl;
  uint8_t Animation = 0;
  int32_t Mx = 0;
  int32_t My = 0;
  float AnimationZoom = 0;
  float MemoAnimationZoom = 0;
  float AnimationFactor = 0;
  float AnimationStartValue = 0;
  std::vector<float> AddZoom;
  int32_t MemoSelectedFrame = -1;  // -1: no cell
  int32_t State = 0;

  // An empty `titles` means no title strip.
  static TMacDockImitat_Horizontal build(int32_t wholeWidth, int32_t count,
                                         const std::string& symbols, int32_t width, int32_t height,
                                         const std::string& titles);
  static TMacDockImitat_Horizontal build(int32_t wholeWidth, int32_t count, ImagePtr symbols,
                                         int32_t width, int32_t height, ImagePtr titles);
  // x: horizontal centre, y: bottom edge. Returns the clicked cell or -1.
  int32_t show(int32_t x, int32_t y);
  void StopAnimation();
  // False while a fade is under way.
  bool Resting() const;
};
