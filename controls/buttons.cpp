/*
 * Both button kinds take one path through each frame: show() hit-tests the pointer read from the
 * global Action snapshot, feeds the stored activ state to NextButtonStep, keeps the new state and
 * draws the look it returns. Action.update must therefore run earlier in the frame.
 * show_without_action draws the plain look and leaves the state alone.
 */
#include "controls/buttons.h"

#include "codec/picture_files.h"
#include "controls/action.h"
#include "controls/build_error.h"

// activ | pointer, mouse button  | activ after | look    | clicked
// ------+------------------------+-------------+---------+--------
//   0   | button held (anywhere) |      0      | plain   |
//   0   | inside, no button      |      1      | lit     |
//   0   | outside, no button     |      0      | plain   |
//   1   | inside, held           |      2      | pressed |
//   1   | inside, no button      |      1      | lit     |
//   1   | outside                |      0      | plain   |
//  2,3  | inside, released       |      4      | lit     |   yes
//  2,3  | inside, held           |      3      | pressed |
//  2,3  | outside                |      0      | plain   |
//   4   | inside                 |      1      | lit     |
//   4   | outside                |      0      | plain   |
ButtonStep NextButtonStep(uint8_t activ, bool inside, bool held) {
  switch (activ) {
    case 0:
      // A button pressed elsewhere and dragged in stays plain until the mouse button is released,
      // so it cannot be armed that way.
      if (!held && inside) return {1, ButtonLook::Lit, false};
      return {0, ButtonLook::Plain, false};
    case 1:
      if (!inside) return {0, ButtonLook::Plain, false};
      if (held) return {2, ButtonLook::Pressed, false};
      return {1, ButtonLook::Lit, false};
    case 2:
    case 3:
      if (!inside) return {0, ButtonLook::Plain, false};
      if (held) return {3, ButtonLook::Pressed, false};
      // Release inside reports the click once; state 4 makes the next frame fall back to lit
      // instead of clicking again.
      return {4, ButtonLook::Lit, true};
    default:  // 4
      if (inside) return {1, ButtonLook::Lit, false};
      return {0, ButtonLook::Plain, false};
  }
}

namespace {

void DrawButtonLook(const ImagePtr& image, float x, float y, ButtonLook look, float light) {
  switch (look) {
    case ButtonLook::Plain:
      DrawImageFrame(image, x, y, 0);
      break;
    case ButtonLook::Lit:
      // Lit draws the plain frame, then the same frame again with light blending at alpha
      // Lightfactor; blend and alpha are put back afterwards so later drawing is not lit.
      DrawImageFrame(image, x, y, 0);
      SetBlend(kBlendLight);
      SetAlpha(light);
      DrawImageFrame(image, x, y, 0);
      SetBlend(kBlendAlpha);
      SetAlpha(1.0f);
      break;
    case ButtonLook::Pressed:  // repeated alpha blending deepens the half-transparent parts
      DrawImageFrame(image, x, y, 0);
      DrawImageFrame(image, x, y, 0);
      DrawImageFrame(image, x, y, 0);
      break;
  }
}

// One frame of either button: step the shared machine on the button's own hit test, draw.
template <class Button>
uint8_t ShowButton(Button& b, float drawX, float drawY) {
  // Any mouse button counts as held; the draw position matches each image's handle, top-left for
  // TRectButton and centre for TOvalButton.
  const ButtonStep step =
      NextButtonStep(b.activ, b.contains(Action.X, Action.Y), Action.MouseKey != 0);
  b.activ = step.activ;
  DrawButtonLook(b.Image, drawX, drawY, step.look, b.Lightfactor);
  return step.clicked ? 1 : 0;
}

}  // namespace

TRectButton TRectButton::build(int32_t x, int32_t y, const std::string& path, float light,
                               float shade) {
  // RequireImage ends the program when the picture fails to load, so the other build only ever
  // receives a loaded image.
  return build(x, y, RequireImage(LoadDrawImage(path), "TRectButton", path), light, shade);
}

TRectButton TRectButton::build(int32_t x, int32_t y, ImagePtr image, float light, float shade) {
  TRectButton b;
  b.Links = x;
  b.Oben = y;
  b.Image = std::move(image);
  // The hit rectangle takes the picture's size, and contains excludes its border pixels.
  b.Rechts = x + ImageW(b.Image);
  b.Unten = y + ImageH(b.Image);
  b.Lightfactor = light;
  b.Shadefactor = shade;
  return b;
}

uint8_t TRectButton::show() { return ShowButton(*this, float(Links), float(Oben)); }

uint8_t TRectButton::show_without_action() {
  DrawButtonLook(Image, float(Links), float(Oben), ButtonLook::Plain, Lightfactor);
  return 0;
}

TOvalButton TOvalButton::build(int32_t x, int32_t y, const std::string& path, float light,
                               float shade) {
  return build(x, y, RequireImage(LoadDrawImage(path), "TOvalButton", path), light, shade);
}

TOvalButton TOvalButton::build(int32_t x, int32_t y, ImagePtr image, float light, float shade) {
  TOvalButton b;
  b.Image = std::move(image);
  CentreImageHandle(b.Image);
  // Half sizes are truncated: a picture 31 pixels wide gives HalbeBreite 15 and MitteX = x + 15,
  // so x and y still name the top-left corner.
  b.HalbeBreite = TruncToInt(0.5 * ImageW(b.Image));
  b.HalbeTiefe = TruncToInt(0.5 * ImageH(b.Image));
  b.MitteX = x + b.HalbeBreite;
  b.MitteY = y + b.HalbeTiefe;
  b.Lightfactor = light;
  b.Shadefactor = shade;
  return b;
}

bool TOvalButton::contains(int32_t x, int32_t y) const {
  const double dx = double(x - MitteX), dy = double(y - MitteY);
  const double hb = HalbeBreite, ht = HalbeTiefe;
  // Inside the ellipse or on its edge: half sizes 20 and 10 with offset (10, 5) give 0.25 + 0.25 =
  // 0.5.
  return dx * dx / (hb * hb) + dy * dy / (ht * ht) <= 1.0;
}

uint8_t TOvalButton::show() { return ShowButton(*this, float(MitteX), float(MitteY)); }

uint8_t TOvalButton::show_without_action() {
  DrawButtonLook(Image, float(MitteX), float(MitteY), ButtonLook::Plain, Lightfactor);
  return 0;
}
