/*
 * Builds and runs a vertical slider. build derives the button travel from the two images, then
 * place fixes the rectangle and start sets the value and button position. show moves through the
 * hover and drag states from Action each frame and redraws, while setValue moves the button from
 * the program. Both report 1 only when Value moved more than kChangeEpsilon from MemoValue.
 */
#include "controls/slider.h"

#include <algorithm>
#include <cmath>

#include "codec/picture_files.h"
#include "controls/action.h"
#include "controls/build_error.h"

namespace {

// Values within this distance of MemoValue count as unchanged in show and setValue.
constexpr float kChangeEpsilon = 0.0001f;

float Clamp01(float v) { return std::max(0.0f, std::min(1.0f, v)); }

}  // namespace

TVerticalSlider TVerticalSlider::build(int32_t x, int32_t y, const std::string& barPath,
                                       const std::string& buttonPath, float start, float speed) {
  ImagePtr bar = RequireImage(LoadDrawImage(barPath), "TVerticalSlider", barPath);
  ImagePtr button = RequireImage(LoadDrawImage(buttonPath), "TVerticalSlider", buttonPath);
  return build(x, y, std::move(bar), std::move(button), start, speed);
}

TVerticalSlider TVerticalSlider::build(int32_t x, int32_t y, ImagePtr bar, ImagePtr button,
                                       float start, float speed) {
  TVerticalSlider s;
  s.BarImage = std::move(bar);
  s.ButtonImage = std::move(button);
  // show subtracts this from the pointer's y, so the pointer holds the button's middle.
  s.HalfButton = TruncToInt(0.5 * ImageH(s.ButtonImage));
  s.SliderLength = float(ImageH(s.BarImage) - ImageH(s.ButtonImage));
  s.place(x, y);
  s.start(start, speed);
  return s;
}

TVerticalSlider TVerticalSlider::clone(int32_t x, int32_t y, float start, float speed) const {
  TVerticalSlider s;
  s.BarImage = BarImage;
  s.ButtonImage = ButtonImage;
  s.HalfButton = HalfButton;
  s.SliderLength = SliderLength;
  s.place(x, y);
  s.start(start, speed);
  return s;
}

void TVerticalSlider::place(int32_t x, int32_t y) {
  Links = x;
  Oben = y;
  Rechts = x + ImageW(BarImage);
  Unten = y + ImageH(BarImage);
  SliderEnd = float(Oben) + SliderLength;
}

void TVerticalSlider::start(float startValue, float speed) {
  Value = Clamp01(startValue);
  MemoValue = startValue;
  // Value 1 puts the button's top at Oben and value 0 at Oben + SliderLength; with travel 180,
  // value 0.25 gives Oben + 135.
  ButtonPosition = float(Oben) + (1.0f - Value) * SliderLength;
  Wheelspeed = speed;
}

// activ | event in show                         | activ after
// ------+---------------------------------------+------------
//   0   | no button held, pointer over the bar  | 1
//   1   | pointer leaves the bar                | 0
//   1   | a mouse button pressed over the bar   | 2  (the button moves from the next frame)
//   1   | wheel turned over the bar             | 1  (value moves by Wheelspeed per notch)
//   2   | mouse button released (anywhere)      | 0
uint8_t TVerticalSlider::show() {
  uint8_t result = 0;
  const bool over = contains(Action.X, Action.Y);
  const bool held = Action.MouseKey != 0;
  switch (activ) {
    case 0:
      if (!held && over) activ = 1;
      break;
    case 1:
      if (!over) {
        activ = 0;
      } else if (held) {
        activ = 2;
      } else if (Action.changed_Z != 0) {
        // This clamps first; setValue then moves the button and reports only a change beyond the
        // epsilon.
        Value = Clamp01(Value + Wheelspeed * float(Action.changed_Z));
        result = setValue(Value);
      }
      break;
    case 2: {
      // The button's middle follows the pointer, also outside the bar; only the release ends it.
      ButtonPosition = std::max(float(Oben), std::min(SliderEnd, float(Action.Y - HalfButton)));
      // With Oben 100, travel 180, HalfButton 10 and pointer y 200, the button top is 190 and the
      // value is 1 - 90/180 = 0.5.
      Value = 1.0f - (ButtonPosition - float(Oben)) / SliderLength;
      // The release frame still takes the pointer's position and may report it.
      if (!held) activ = 0;
      if (std::fabs(MemoValue - Value) > kChangeEpsilon) {
        MemoValue = Value;
        result = 1;
      }
      break;
    }
  }
  // Drawing follows the state update, so the button appears where this frame left it.
  show_without_action();
  return result;
}

uint8_t TVerticalSlider::setValue(float v) {
  Value = Clamp01(v);
  if (std::fabs(MemoValue - Value) <= kChangeEpsilon) return 0;
  ButtonPosition = float(Oben) + (1.0f - Value) * SliderLength;
  MemoValue = Value;
  return 1;
}

uint8_t TVerticalSlider::show_without_action() {
  DrawImageFrame(BarImage, float(Links), float(Oben), 0);
  DrawImageFrame(ButtonImage, float(Links), ButtonPosition, 0);
  return 0;
}
