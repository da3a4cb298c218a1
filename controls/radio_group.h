// A self-drawn row of equally wide picture buttons of which exactly one is selected. Frame i of
// the plain strip and of the selected strip is button i.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// What the pointer is over in a frame, and what the group draws for it.
enum class RadioHover : uint8_t { Outside, Plain, Selected };
enum class RadioLook : uint8_t { Row, RowLight, Pressed, Select };
struct RadioStep {
  uint8_t activ;
  RadioLook look;
};
RadioStep NextRadioStep(uint8_t activ, RadioHover hover, bool held);

class TRectRadioButtonHorizontalGroup {
 public:
  int32_t Links = 0;
  int32_t Oben = 0;
  int32_t Rechts = 0;
  int32_t Unten = 0;
  int32_t Count = 0;              // index of the last button
  std::array<ImagePtr, 2> Image;  // [0] plain strip, [1] selected strip
  uint8_t activ = 0;
  int32_t Length = 0;                 // width of one button
  uint8_t selectedIndex = 0;          // counted from 1
  std::vector<uint8_t> selected;      // 1 at selectedIndex - 1
  std::vector<uint8_t> antiselected;  // 1 - selected
  float Lightfactor = 0;
  float Shadefactor = 0;

  static TRectRadioButtonHorizontalGroup build(int32_t x, int32_t y, const std::string& plainPath,
                                               const std::string& selectedPath, int32_t n,
                                               int32_t w, int32_t h, int32_t initial, float light);
  static TRectRadioButtonHorizontalGroup build(int32_t x, int32_t y, ImagePtr plain,
                                               ImagePtr selectedStrip, int32_t n, int32_t w,
                                               int32_t h, int32_t initial, float light);
  uint8_t show();
  uint8_t setSelected(uint8_t n);
  uint8_t show_without_action();

 private:
  void select(int index0);
  void drawRow(int pressed = -1) const;
  void drawButton(int i, int look) const;
};
