// The two vertical magnifying docks of the main screen: the filter list at the left edge (cells
// are frames of one strip) and the result list at the right edge (cells are eight images the
// owner replaces by index). Cells under the pointer grow, with a timed fade in and out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "docks/speed_control.h"
#include "platform/platform.h"

class TMacDockImitat_Vertikal_Left {
 public:
  int32_t WholeHeight = 0;
  int32_t HalfHeight = 0;
  int32_t FrameCount = 0;  // index of the last cell
  ImagePtr Image;          // one frame per cell, handle at the cell centre
  int32_t FrameHeight = 0;
  int32_t HalfFrameWidth = 0;
  float GeneralZoom = 0;  // rest scale
  int32_t Right_X = 0;    // sensitive width from the left edge
  float Interval = 0;     // rest length of one cell
  TSpeedControl SpeedControl;
  uint8_t Animation = 0;
  float AnimationZoom = 0;
  float MemoAnimationZoom = 0;
  float AnimationFactor = 0;
  float AnimationStartValue = 0;
  std::vector<float> AddZoom;
  int32_t MemoSelectedFrame = 0;
  int32_t State = 0;  // -1 ignore until released, 0 ready, 1 pressed over the dock

  static TMacDockImitat_Vertikal_Left build(int32_t wholeHeight, int32_t count,
                                            const std::string& image, int32_t width,
                                            int32_t height);
  // `strip` holds `count` cells of width x height; its handle is centred here.
  static TMacDockImitat_Vertikal_Left build(int32_t wholeHeight, int32_t count, ImagePtr strip,
                                            int32_t width, int32_t height);
  // x: left edge, y: vertical centre. Returns the clicked cell or -1.
  int32_t show(int32_t x, int32_t y);
  void StopAnimation();
  // False while a fade is under way.
  bool Resting() const;
};

class TMacDockImitat_Vertikal_Right {
 public:
  int32_t WholeHeight = 0;
  int32_t HalfHeight = 0;
  int32_t FrameCount = 0;
  std::array<ImagePtr, 8> Image;  // one image per cell, handles centred, all of the first's size
  int32_t FrameHeight = 0;
  int32_t HalfFrameWidth = 0;
  float GeneralZoom = 0;
  int32_t Left_X = 0;  // sensitive width from the right edge
  float Interval = 0;
  TSpeedControl SpeedControl;
  uint8_t Animation = 0;
  float AnimationZoom = 0;
  float MemoAnimationZoom = 0;
  float AnimationFactor = 0;
  float AnimationStartValue = 0;
  std::vector<float> AddZoom;
  int32_t MemoSelectedFrame = 0;
  int32_t State = 0;

  static TMacDockImitat_Vertikal_Right build(int32_t wholeHeight, const std::string& image);
  // Takes over eight separate images and centres their handles.
  static TMacDockImitat_Vertikal_Right build(int32_t wholeHeight, std::array<ImagePtr, 8> images);
  // x: right edge, y: vertical centre. Returns the clicked cell or -1.
  int32_t show(int32_t x, int32_t y);
  void StopAnimation();
  // False while a fade is under way.
  bool Resting() const;
};
