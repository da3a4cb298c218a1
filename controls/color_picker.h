// A self-drawn colour palette: a column of six greys, a row of twelve basic colours, a hue band
// between them, and four live bands from the chosen colour to black, mid-grey, white and the
// previously chosen colour. Hovering shows the colour under the pointer with its values; a press
// chooses it.
//
// Layout relative to (x, y), cw = cell_width, ch = cell_height:
//   grey cell i       columns 2 .. cw + 1, rows i * (ch + 1) + 2 .. (i + 1) * (ch + 1)
//   basic colour i    columns cw + 3 + i * (cw + 1), cw wide; rows 2 .. ch + 1
//   hue band          columns cw + 3 .. width - 3; rows ch + 3 .. 2 * ch + 2
//   live band k=2..5  from column cw + 3 in strips of DrawStep; rows k * ch + k + 2, ch high
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "controls/mouse_region.h"
#include "platform/platform.h"

// A colour the picker shares with its caller: a click writes into the very array the caller
// handed in, where the caller reads it. nullptr asks for the picker's own default.
using PickerColour = std::shared_ptr<std::array<int32_t, 3>>;
inline PickerColour MakePickerColour(int32_t r, int32_t g, int32_t b) {
  return std::make_shared<std::array<int32_t, 3>>(std::array<int32_t, 3>{r, g, b});
}

// The twelve basic colours of the palette's top row, left to right.
inline constexpr std::array<int32_t, 12> kPickerBasicRed = {255, 255, 255, 255, 128, 0, 0, 0, 0, 0, 128, 255};
inline constexpr std::array<int32_t, 12> kPickerBasicGreen = {0, 0, 128, 255, 255, 255, 255, 255, 128, 0, 0, 0};
inline constexpr std::array<int32_t, 12> kPickerBasicBlue = {128, 0, 0, 0, 0, 0, 128, 255, 255, 255, 255, 255};

class TColorPicker {
 public:
  ImagePtr Image;  // the static palette, drawn once by build and shared by copies
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;
  int32_t cell_width = 0, cell_height = 0;
  TRectMouseInteraction RectMouseInteraction;
  PickerColour RGB = MakePickerColour(0, 0, 0);
  PickerColour Memo_RGB = MakePickerColour(0, 0, 0);
  PickerColour Back_RGB = MakePickerColour(0, 0, 0);
  int32_t DrawStep = 1;
  std::array<int32_t, 12> BasicRed = kPickerBasicRed;
  std::array<int32_t, 12> BasicGreen = kPickerBasicGreen;
  std::array<int32_t, 12> BasicBlue = kPickerBasicBlue;
  std::array<int32_t, 6> BasicGrey = {11, 51, 102, 153, 204, 255};

  // A picker at (x, y) that fits into w x h. Too small a size is a programming error: the message
  // goes to the error output and the program ends with status -1.
  static TColorPicker build(int32_t x, int32_t y, int32_t w, int32_t h, PickerColour rgb = nullptr,
                            PickerColour memo = nullptr, PickerColour back = nullptr);
  // Draws the picker and reacts to the pointer; 1 in the frame in which a colour was chosen.
  uint8_t show();
  // The palette's colour at (px, py) relative to (x, y). Only positions inside the mouse region
  // (2 .. width - 3, 2 .. height - 3) are valid.
  std::array<int32_t, 3> pickRGB(int32_t px, int32_t py) const;
  // A picker at (x, y) with the same measures and palette image; each colour is the given one,
  // or a new array with this picker's values.
  TColorPicker copy(int32_t x, int32_t y, PickerColour rgb = nullptr, PickerColour memo = nullptr,
                    PickerColour back = nullptr) const;

 private:
  // The colour of live band k (2..5) at t, 0 at the bands' left end.
  std::array<int32_t, 3> BandColour(int k, float t) const;
};
