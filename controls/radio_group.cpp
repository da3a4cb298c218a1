#include "controls/radio_group.h"

#include <algorithm>

#include "codec/picture_files.h"
#include "controls/action.h"
#include "controls/build_error.h"

// activ | pointer (button under it), mouse button | activ after | look
// ------+-----------------------------------------+-------------+-------------------
//   0   | a mouse button held (anywhere)          |      0      | row
//   0   | plain button, no mouse button           |      1      | row, light on hb
//   0   | selected button / outside               |      0      | row
//   1   | plain button, held                      |      2      | pressed on hb
//   1   | plain button, no mouse button           |      1      | row, light on hb
//   1   | selected button                         |      1      | row
//   1   | outside                                 |      0      | row
//   2   | inside, released                        |      4      | select hb (report)
//   2   | inside, held                            |      3      | pressed on hb
//   2   | outside                                 |      0      | row
//   3   | selected button                         |      1      | row
//   3   | plain button, released                  |      4      | select hb (report)
//   3   | plain button, held                      |      3      | pressed on hb
//   3   | outside                                 |      0      | row
//   4   | plain button                            |      1      | row, light on hb
//   4   | selected button / outside               |      0      | row
RadioStep NextRadioStep(uint8_t activ, RadioHover hover, bool held) {
  const bool outside = hover == RadioHover::Outside;
  const bool plain = hover == RadioHover::Plain;
  switch (activ) {
    case 0:
      if (!held && plain) return {1, RadioLook::RowLight};
      return {0, RadioLook::Row};
    case 1:
      if (outside) return {0, RadioLook::Row};
      if (!plain) return {1, RadioLook::Row};
      return held ? RadioStep{2, RadioLook::Pressed} : RadioStep{1, RadioLook::RowLight};
    case 2:
      if (outside) return {0, RadioLook::Row};
      return held ? RadioStep{3, RadioLook::Pressed} : RadioStep{4, RadioLook::Select};
    case 3:
      if (outside) return {0, RadioLook::Row};
      if (!plain) return {1, RadioLook::Row};
      return held ? RadioStep{3, RadioLook::Pressed} : RadioStep{4, RadioLook::Select};
    default:  // 4
      if (plain) return {1, RadioLook::RowLight};
      return {0, RadioLook::Row};
  }
}

namespace {
const char* const kClassName = "TRectRadioButtonHorizontalGroup";
}

TRectRadioButtonHorizontalGroup TRectRadioButtonHorizontalGroup::build(
    int32_t x, int32_t y, const std::string& plainPath, const std::string& selectedPath, int32_t n,
    int32_t w, int32_t h, int32_t initial, float light) {
  ImagePtr plain = RequireImage(LoadDrawAnimImage(plainPath, w, h, 0, n), kClassName, plainPath);
  ImagePtr sel =
      RequireImage(LoadDrawAnimImage(selectedPath, w, h, 0, n), kClassName, selectedPath);
  return build(x, y, std::move(plain), std::move(sel), n, w, h, initial, light);
}

TRectRadioButtonHorizontalGroup TRectRadioButtonHorizontalGroup::build(
    int32_t x, int32_t y, ImagePtr plain, ImagePtr selectedStrip, int32_t n, int32_t w, int32_t h,
    int32_t initial, float light) {
  TRectRadioButtonHorizontalGroup g;
  g.Links = x;
  g.Oben = y;
  g.Length = w;
  g.Image = {std::move(plain), std::move(selectedStrip)};
  g.Rechts = x + n * w;
  g.Unten = y + h;
  g.Count = n - 1;
  g.selected.assign(size_t(std::max(n, 1)), 0);
  g.antiselected.assign(size_t(std::max(n, 1)), 1);
  g.select(std::max(1, std::min(n, initial)) - 1);
  g.Lightfactor = light;
  return g;
}

void TRectRadioButtonHorizontalGroup::select(int index0) {
  std::fill(selected.begin(), selected.end(), 0);
  std::fill(antiselected.begin(), antiselected.end(), 1);
  selected[size_t(index0)] = 1;
  antiselected[size_t(index0)] = 0;
  selectedIndex = uint8_t(index0 + 1);
}

// look: 0 plain picture, 1 selected picture.
void TRectRadioButtonHorizontalGroup::drawButton(int i, int look) const {
  DrawImageFrame(Image[size_t(look)], float(Links + i * Length), float(Oben), i);
}

// Draws every button in its own look; button `pressed` (if any) in the opposite one.
void TRectRadioButtonHorizontalGroup::drawRow(int pressed) const {
  for (int i = 0; i <= Count; ++i)
    drawButton(i, i == pressed ? antiselected[size_t(i)] : selected[size_t(i)]);
}

uint8_t TRectRadioButtonHorizontalGroup::show() {
  const int32_t x = Action.X, y = Action.Y;
  const bool inside = Links < x && x < Rechts && Oben < y && y < Unten;
  const int hb = inside ? (x - Links) / Length : -1;
  RadioHover hover = RadioHover::Outside;
  if (inside) hover = (hb + 1 == selectedIndex) ? RadioHover::Selected : RadioHover::Plain;

  const RadioStep step = NextRadioStep(activ, hover, Action.MouseKey != 0);
  activ = step.activ;
  switch (step.look) {
    case RadioLook::Row:
      drawRow();
      return 0;
    case RadioLook::RowLight:
      drawRow();
      SetBlend(kBlendLight);
      SetAlpha(Lightfactor);
      drawButton(hb, selected[size_t(hb)]);
      SetBlend(kBlendAlpha);
      SetAlpha(1.0f);
      return 0;
    case RadioLook::Pressed:
      drawRow(hb);
      return 0;
    case RadioLook::Select:
      select(hb);
      drawRow();
      return selectedIndex;
  }
  return 0;
}

uint8_t TRectRadioButtonHorizontalGroup::setSelected(uint8_t n) {
  const int k = std::max(1, std::min(Count + 1, int(n)));
  const uint8_t before = selectedIndex;
  select(k - 1);
  return k == before ? 0 : 1;
}

uint8_t TRectRadioButtonHorizontalGroup::show_without_action() {
  drawRow();
  return 0;
}
