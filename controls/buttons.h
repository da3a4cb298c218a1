// Self-drawn push buttons made of one picture: TRectButton (rectangle hit test, drawn from its
// top-left corner) and TOvalButton (ellipse hit test, drawn from its centre). Both run the same
// state machine in show() and report a click in the frame of the release.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// The state machine both buttons share, kept apart from drawing so it can be tested by its table.
enum class ButtonLook : uint8_t { Plain, Lit, Pressed };
struct ButtonStep {
  uint8_t activ;
  ButtonLook look;
  bool clicked;
};
ButtonStep NextButtonStep(uint8_t activ, bool inside, bool held);

class TRectButton {
 public:
  int32_t Links = 0;
  int32_t Oben = 0;
  int32_t Rechts = 0;
  int32_t Unten = 0;
  ImagePtr Image;  // handle at the top-left corner
  uint8_t activ = 0;
  float Lightfactor = 0;
  float Shadefactor = 0;

  static TRectButton build(int32_t x, int32_t y, const std::string& path, float light, float shade);
  static TRectButton build(int32_t x, int32_t y, ImagePtr image, float light, float shade);
  uint8_t show();
  uint8_t show_without_action();

  bool contains(int32_t x, int32_t y) const {
    return Links < x && x < Rechts && Oben < y && y < Unten;
  }
};

class TOvalButton {
 public:
  int32_t MitteX = 0;
  int32_t MitteY = 0;
  int32_t HalbeBreite = 0;
  int32_t HalbeTiefe = 0;
  ImagePtr Image;  // handle at the centre
  uint8_t activ = 0;
  float Lightfactor = 0;
  float Shadefactor = 0;

  static TOvalButton build(int32_t x, int32_t y, const std::string& path, float light, float shade);
  // Takes over `image` and centres its handle.
  static TOvalButton build(int32_t x, int32_t y, ImagePtr image, float light, float shade);
  uint8_t show();
  uint8_t show_without_action();

  bool contains(int32_t x, int32_t y) const;
};
