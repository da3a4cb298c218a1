/*
 * A colour palette kept as one cached picture, with a grey column, a row of twelve basic colours
 * and a blended hue band, under which four bands are redrawn each frame from the current and
 * remembered colours. build lays the cells out from the requested size, pickRGB maps a palette
 * pixel back to a colour by the same layout, and show draws, follows the mouse region and commits
 * a pick into the shared colour arrays.
 */
#include "controls/color_picker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "codec/picture_files.h"
#include "controls/action.h"

namespace {

[[noreturn]] void RaiseRuntimeError(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::exit(-1);
}

uint32_t Opaque(int32_t r, int32_t g, int32_t b) {
  return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

PickerColour OwnOr(const PickerColour& given, int32_t r, int32_t g, int32_t b) {
  // A colour the caller passes is shared with the caller; only a missing one gets fresh storage.
  return given ? given : MakePickerColour(r, g, b);
}

}  // namespace

TColorPicker TColorPicker::build(int32_t x, int32_t y, int32_t w, int32_t h, PickerColour rgb,
                                 PickerColour memo, PickerColour back) {
  TColorPicker p;
  p.x = x;
  p.y = y;
  // Thirteen cell columns plus 16 pixels and six cell rows plus 9: w = 300, h = 100 give 21 by 15
  // cells and a 289 by 99 picker; the minimums require cells of at least 5 by 5.
  p.cell_width = (w - 16) / 13;
  p.cell_height = (h - 9) / 6;
  p.width = 13 * p.cell_width + 16;
  p.height = 6 * p.cell_height + 9;
  if (p.width < 81) RaiseRuntimeError("Die Breite des TColorPicker-Objekts ist zu klein!");
  if (p.height < 39) RaiseRuntimeError("Die Hoehe bzw. Tiefe des TColorPicker-Objekts ist zu klein!");
  p.RectMouseInteraction = TRectMouseInteraction::build(x + 2, y + 2, p.width - 5, p.height - 5);
  // Band strips are DrawStep pixels wide, 1 to 4: width 289 gives (289 - 4) / 127 = 2.
  p.DrawStep = std::max(1, std::min(4, (p.width - 4) / 127));
  PixmapPtr palette = NewPixmap(p.width, p.height, kRGB24);
  p.RGB = OwnOr(rgb, 255, 127, 0);
  p.Memo_RGB = OwnOr(memo, 0, 0, 255);
  p.Back_RGB = OwnOr(back, 13, 11, 9);
  const std::array<int32_t, 3>& bg = *p.Back_RGB;
  ClearPixels(palette, Opaque(bg[0], bg[1], bg[2]));

  const int cw = p.cell_width, ch = p.cell_height;
  auto column = [&](int c, int top, int bottom, uint32_t argb) {
    for (int row = top; row <= bottom; ++row) WritePixel(palette, c, row, argb);
  };
  for (int i = 0; i < 12; ++i) {
    // Cell i starts at cw + 3 + i * (cw + 1); the hue band below is sampled per column through
    // pickRGB, and the gap column after every cell but the last repeats that cell's final hue.
    const int left = cw + 3 + i * (cw + 1);
    uint32_t hue = 0;
    for (int c = left; c < left + cw; ++c) {
      column(c, 2, ch + 1, Opaque(p.BasicRed[size_t(i)], p.BasicGreen[size_t(i)], p.BasicBlue[size_t(i)]));
      const std::array<int32_t, 3> h3 = p.pickRGB(c, ch + 3);
      hue = Opaque(h3[0], h3[1], h3[2]);
      column(c, ch + 3, 2 * ch + 2, hue);
    }
    if (i < 11) column(left + cw, ch + 3, 2 * ch + 2, hue);
  }
  for (int i = 0; i < 6; ++i) {
    const int32_t g = p.BasicGrey[size_t(i)];
    for (int c = 2; c <= cw + 1; ++c) column(c, i * (ch + 1) + 2, (i + 1) * (ch + 1), Opaque(g, g, g));
  }
  // The darkest cell is drawn at level 11 (pure black would turn transparent in the drawable
  // image) but chooses black.
  p.BasicGrey[0] = 0;
  p.Image = LoadDrawImage(palette);
  return p;
}

std::array<int32_t, 3> TColorPicker::BandColour(int k, float t) const {
  // Band 2 fades the current colour to black, 3 to grey 127, 4 to white, any other toward
  // Memo_RGB, as t goes from 0 to 1; RGB (255, 127, 0) at t = 0.5 in band 4 gives (255, 191, 127).
  const std::array<int32_t, 3>& c = *RGB;
  std::array<int32_t, 3> out{};
  for (int i = 0; i < 3; ++i) {
    const float keep = (1 - t) * c[size_t(i)];
    switch (k) {
      case 2: out[size_t(i)] = int32_t(keep); break;
      case 3: out[size_t(i)] = int32_t(keep + t * 127); break;
      case 4: out[size_t(i)] = int32_t(keep + t * 255); break;
      default: out[size_t(i)] = int32_t(keep + t * (*Memo_RGB)[size_t(i)]); break;
    }
  }
  return out;
}

std::array<int32_t, 3> TColorPicker::pickRGB(int32_t px, int32_t py) const {
  const int cw = cell_width, ch = cell_height;
  if (px <= cw + 2) {
    // The grey cell comes from the row: ch = 15 and py = 20 give (20 - 1) / 16 = cell 1.
    const int32_t g = BasicGrey[size_t((py - 1) / (ch + 1))];
    return {g, g, g};
  }
  if (py < ch + 2) {
    const size_t i = size_t((px - 2 - cw) / (cw + 1));
    return {BasicRed[i], BasicGreen[i], BasicBlue[i]};
  }
  if (py < 2 * ch + 3) {
    // The pure basic colour sits in the middle of each cell and blends linearly into the next;
    // left of the first cell's middle the band comes from the last basic colour.
    const int q = px + cw / 2 - 2 - cw;
    // With cw = 21, px = 35 gives q = 22, i = 0, f = 0, the pure first colour; px = 24, that
    // cell's left edge, gives q = 11, i = 11, f = 0.5.
    int i = (q / (cw + 1) - 1) % 12;
    if (i < 0) i = 11;
    const int j = (i + 1) % 12;
    const float f = float(q % (cw + 1)) / float(cw + 1);
    auto mix = [&](const std::array<int32_t, 12>& basic) {
      return int32_t((1 - f) * basic[size_t(i)] + f * basic[size_t(j)]);
    };
    return {mix(BasicRed), mix(BasicGreen), mix(BasicBlue)};
  }
  const float t = float(px - cw - 2) / float(width - cw - 3);
  if (py < 3 * ch + 4) return BandColour(2, t);
  if (py < 4 * ch + 5) return BandColour(3, t);
  if (py < 5 * ch + 6) return BandColour(4, t);
  return BandColour(5, t);
}

uint8_t TColorPicker::show() {
  const int cw = cell_width, ch = cell_height;
  DrawImageFrame(Image, float(x), float(y), 0);
  // These bands depend on RGB and Memo_RGB, so they are drawn over the cached picture each frame
  // instead of being stored in it.
  for (int a = x + cw + 3; a < x + width - 1 - DrawStep; a += DrawStep) {
    const float t = float(a - x - cw - 2) / float(width - cw - 3);
    for (int k = 2; k <= 5; ++k) {
      const std::array<int32_t, 3> c = BandColour(k, t);
      SetColor(c[0], c[1], c[2]);
      DrawRect(float(a), float(y + k * ch + k + 2), float(DrawStep), float(ch));
    }
  }
  RectMouseInteraction.update();
  uint8_t chosen = 0;
  if (RectMouseInteraction.activ != 0) {
    // A drag that started on the palette keeps the region active outside it: pick at the nearest
    // point of the region.
    const int px = std::clamp(Action.X - x, 2, width - 3);
    const int py = std::clamp(Action.Y - y, 2, height - 3);
    const std::array<int32_t, 3> c = pickRGB(px, py);
    const float X = float(Action.X), Y = float(Action.Y);
    const std::array<int32_t, 3>& bg = *Back_RGB;
    SetColor(bg[0], bg[1], bg[2]);
    DrawRect(X + 20, Y, 56, 49);
    SetColor(c[0], c[1], c[2]);
    DrawRect(X + 49, Y + 1, 26, 47);
    SetColor(255, 255, 255);
    DrawRect(X + 21, Y + 1, 27, 47);
    SetColor(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
      const std::string text = std::to_string(c[size_t(i)]);
      DrawTextAt(text, X + 34 - 0.5f * float(TextPixelWidth(text)), Y + 3 + 15 * float(i));
    }
    // The pick is committed only when the region reports 2: the old colour moves to Memo_RGB, the
    // new one lands in RGB, both written through to shared arrays, and show returns 1.
    if (RectMouseInteraction.activ == 2) {
      *Memo_RGB = *RGB;
      *RGB = c;
      chosen = 1;
    }
  }
  SetColor(255, 255, 255);
  return chosen;
}

TColorPicker TColorPicker::copy(int32_t nx, int32_t ny, PickerColour rgb, PickerColour memo,
                                PickerColour back) const {
  TColorPicker p = *this;
  p.x = nx;
  p.y = ny;
  p.RectMouseInteraction = TRectMouseInteraction::build(nx + 2, ny + 2, width - 5, height - 5);
  // Colours not passed get their own copy of this picker's current values, so choices in the copy
  // do not change the original's arrays.
  auto own = [](const PickerColour& given, const PickerColour& mine) {
    return given ? given : std::make_shared<std::array<int32_t, 3>>(*mine);
  };
  p.RGB = own(rgb, RGB);
  p.Memo_RGB = own(memo, Memo_RGB);
  p.Back_RGB = own(back, Back_RGB);
  p.BasicGrey[0] = 0;
  return p;
}
