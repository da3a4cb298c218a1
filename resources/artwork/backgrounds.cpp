// The main screen (with its transparent view square) and the filter-dialog background.
#include <algorithm>
#include <cmath>

#include "resources/artwork/parts.h"

namespace art {
namespace {

constexpr int kW = 800, kH = 600;
// The view square is 480 pixels on a side at x 160..640, y 24..504, centred across the 800-pixel
// window ((800 - 480) / 2 = 160).
constexpr int kHoleX = 160, kHoleY = 24, kHoleSide = 480;

// A fine, seeded grain that keeps the large gradients from banding.
void AddGrain(cairo_surface_t* s, uint64_t seed, int amplitude) {
  // Cairo requires a flush before direct access to the image data and mark_dirty after it.
  cairo_surface_flush(s);
  Rng rng(seed);
  uint8_t* d = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < kH; ++y) {
    // Rows are stride bytes apart, which can exceed 4 * width, so each row is addressed from the
    // stride.
    uint32_t* row = reinterpret_cast<uint32_t*>(d + size_t(y) * stride);
    for (int x = 0; x < kW; ++x) {
      const uint32_t v = row[x];
      // Only pixels with alpha 255 take grain, and they stay opaque. The same noise n shifts all
      // three channels, so grain lightens or darkens without tinting.
      if ((v >> 24) != 255) continue;
      const int n = rng.Int(-amplitude, amplitude);
      // Each channel is clamped to 0..255: with amplitude 1, a channel at 255 that draws n = 1
      // stays 255.
      auto ch = [&](int shift) { return uint32_t(std::clamp(int((v >> shift) & 255) + n, 0, 255)); };
      row[x] = 0xff000000u | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    }
  }
  cairo_surface_mark_dirty(s);
}

// Window-wide backdrop: deep blue-grey with a soft light from above the view.
void Backdrop(cairo_t* cr, double lightX, double lightY, double lightR) {
  // A vertical gradient over the whole window; the radial glow and then the vignette are painted
  // over it in that order.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kH);
  AddStop(g, 0, Hex(0x1d3946));
  AddStop(g, 0.55, pal::kDeep);
  AddStop(g, 1, pal::kNight);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_pattern_t* glow = cairo_pattern_create_radial(lightX, lightY, 0, lightX, lightY, lightR);
  AddStop(glow, 0, pal::kTealLight, 0.16);
  AddStop(glow, 1, pal::kTealLight, 0.0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  // Vignette darkens the corners a little.
  cairo_pattern_t* v = cairo_pattern_create_radial(kW / 2.0, kH / 2.0, 260, kW / 2.0, kH / 2.0, 560);
  // The vignette is transparent inside radius 260 around the centre and reaches 45 % night at
  // radius 560, past the corners, which lie 500 from the centre.
  AddStop(v, 0, pal::kNight, 0.0);
  AddStop(v, 1, pal::kNight, 0.45);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
}

// A recessed panel: darker inside, shadowed at the top, lit along the bottom edge.
void Well(cairo_t* cr, double x, double y, double w, double h, double r, double depth = 1.0) {
  // Fill, then an inner top shadow clipped to the shape, then a rim stroked half a pixel in so the
  // 1-pixel line lands on whole pixels. depth scales only the fill and shadow darkness.
  RoundedRect(cr, x, y, w, h, r);
  SetRgb(cr, pal::kNight, 0.45 * depth);
  cairo_fill(cr);
  cairo_save(cr);
  RoundedRect(cr, x, y, w, h, r);
  cairo_clip(cr);
  // The top shadow fades out over the first 14 pixels.
  cairo_pattern_t* s = cairo_pattern_create_linear(0, y, 0, y + 14);
  AddStop(s, 0, pal::kNight, 0.55 * depth);
  AddStop(s, 1, pal::kNight, 0.0);
  cairo_set_source(cr, s);
  cairo_paint(cr);
  cairo_pattern_destroy(s);
  cairo_restore(cr);
  cairo_set_line_width(cr, 1);
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  // Dark at the top and faint cyan at the bottom, which gives the lit lower edge.
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(rim, 0, pal::kNight, 0.8);
  AddStop(rim, 1, pal::kCyan, 0.22);
  cairo_set_source(cr, rim);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
}

// A raised bevel ring around the view square.
void ViewBezel(cairo_t* cr) {
  // The bevel reaches 7 pixels beyond the view square on each side: 494 pixels square from (153,
  // 17).
  const double x = kHoleX - 7, y = kHoleY - 7, s = kHoleSide + 14;
  SoftShadow(cr, kW, kH, 0, 3, 5, 0.6, [&](cairo_t* c) { RoundedRect(c, x, y, s, s, 7); });
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + s);
  AddStop(g, 0, Hex(0x5f8b99));
  AddStop(g, 0.5, pal::kSlateLight);
  AddStop(g, 1, Hex(0x1a3340));
  RoundedRect(cr, x, y, s, s, 7);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 1);
  RoundedRect(cr, x + 1.5, y + 1.5, s - 3, s - 3, 6);
  SetRgb(cr, pal::kWhite, 0.18);
  cairo_stroke(cr);
  // Dark lip right at the picture's edge.
  cairo_rectangle(cr, kHoleX - 2, kHoleY - 2, kHoleSide + 4, kHoleSide + 4);
  // Two pixels of this lip remain around the square once MainBackground clears the square itself.
  SetRgb(cr, Hex(0x08131a));
  cairo_fill(cr);
}

// The glass shelf the menu symbols stand on.
void MenuShelf(cairo_t* cr) {
  // A trapezoid, 14 pixels narrower at the top on each side.
  const double top = 562, bottom = 594, l = 222, r = 578, slant = 14;
  SoftShadow(cr, kW, kH, 0, 2, 4, 0.55, [&](cairo_t* c) {
    cairo_move_to(c, l + slant, top);
    cairo_line_to(c, r - slant, top);
    cairo_line_to(c, r, bottom);
    cairo_line_to(c, l, bottom);
    cairo_close_path(c);
  });
  cairo_move_to(cr, l + slant, top);
  cairo_line_to(cr, r - slant, top);
  cairo_line_to(cr, r, bottom);
  cairo_line_to(cr, l, bottom);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
  AddStop(g, 0, Hex(0x8fc9cf), 0.55);
  AddStop(g, 0.35, pal::kSlateLight, 0.7);
  AddStop(g, 1, pal::kSlate, 0.9);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 1);
  SetRgb(cr, pal::kCyan, 0.35);
  cairo_stroke(cr);
  // A white highlight just inside the top edge.
  cairo_move_to(cr, l + slant + 1, top + 1.5);
  cairo_line_to(cr, r - slant - 1, top + 1.5);
  SetRgb(cr, pal::kWhite, 0.5);
  cairo_stroke(cr);
}

void SmallCaption(cairo_t* cr, const std::string& text, double cx, double cy) {
  SetFont(cr, Weight::kBold, 12);
  CentredLabel(cr, text, cx, cy, Lighter(pal::kTealLight, 0.45), 0.6);
}

// The program's mark: a lens with a prism's spectrum, then its name.
void Wordmark(cairo_t* cr, double x, double y) {
  const Rgb bands[] = {Hex(0xe85a4f), Hex(0xf2a93b), Hex(0xf4d35e), Hex(0x5fbf77),
                       Hex(0x45b3d5), Hex(0x6a6fd8)};
  // Six 60-degree wedges from the top (-π/2), going clockwise in cairo's y-down space, make the
  // spectrum.
  for (int i = 0; i < 6; ++i) {
    cairo_move_to(cr, x + 14, y);
    cairo_arc(cr, x + 14, y, 13, -M_PI / 2 + i * M_PI / 3, -M_PI / 2 + (i + 1) * M_PI / 3);
    cairo_close_path(cr);
    SetRgb(cr, bands[i], 0.9);
    cairo_fill(cr);
  }
  cairo_pattern_t* lens = cairo_pattern_create_radial(x + 10, y - 5, 1, x + 14, y, 14);
  AddStop(lens, 0, pal::kWhite, 0.75);
  AddStop(lens, 0.5, pal::kWhite, 0.1);
  AddStop(lens, 1, pal::kWhite, 0.0);
  cairo_arc(cr, x + 14, y, 13, 0, 2 * M_PI);
  cairo_set_source(cr, lens);
  cairo_fill(cr);
  cairo_pattern_destroy(lens);
  cairo_set_line_width(cr, 1.5);
  cairo_arc(cr, x + 14, y, 13.5, 0, 2 * M_PI);
  SetRgb(cr, pal::kWhite, 0.6);
  cairo_stroke(cr);
  SetFont(cr, Weight::kBold, 24);
  cairo_text_extents_t cap;
  cairo_text_extents(cr, "L", &cap);
  // y_bearing is negative, so subtracting half of it lowers the baseline by half the cap height.
  // This puts the letters' vertical middle at y, level with the lens centre.
  const double base = std::round(y - cap.y_bearing / 2);
  SoftShadow(cr, kW, kH, 0, 2, 2, 0.6, [&](cairo_t* c) {
    cairo_move_to(c, x + 36, base);
    cairo_show_text(c, "Lumora");
  });
  // The gradient spans the cap height, from base + y_bearing at the top of the letters down to the
  // baseline.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, base + cap.y_bearing, 0, base);
  AddStop(g, 0, pal::kWhite);
  AddStop(g, 1, Lighter(pal::kTealLight, 0.3));
  cairo_set_source(cr, g);
  cairo_move_to(cr, x + 36, base);
  cairo_show_text(cr, "Lumora");
  cairo_pattern_destroy(g);
}

void MainBackground(Sink& sink) {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  Backdrop(cr, 400, 60, 520);
  // Filter list (rest: x 14..117, y 36..504) and result list (rest: x 740..790, y 100..500).
  Well(cr, 6, 28, 140, 486, 12);
  SmallCaption(cr, "Filter", 76, 16);
  Well(cr, 730, 90, 66, 420, 12);
  SmallCaption(cr, "Ergebnisse", 742, 78);
  ViewBezel(cr);
  MenuShelf(cr);
  Wordmark(cr, 20, 562);
  SetFont(cr, Weight::kRegular, 11);
  const Rgb hint = Lighter(pal::kSlateLight, 0.35);
  cairo_text_extents_t e;
  for (auto [text, y] : {std::pair{"Ziehen: Bild verschieben", 556.0},
                         std::pair{"Mausrad: Zoom", 572.0}}) {
    cairo_text_extents(cr, text, &e);
    SetRgb(cr, hint);
    // Right-aligned at x 786 by subtracting each hint's advance width.
    cairo_move_to(cr, std::round(786 - e.x_advance), y);
    cairo_show_text(cr, text);
  }
  // Grain comes first; the clear that follows leaves the square exactly zero whatever was drawn
  // under it.
  AddGrain(c.surface(), 7, 1);
  // The view square is exactly transparent; everything else stays opaque.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  // The CLEAR operator writes zero colour and alpha instead of blending.
  cairo_rectangle(cr, kHoleX, kHoleY, kHoleSide, kHoleSide);
  cairo_fill(cr);
  sink.Put("images/Background_with_hole_New.png", c, 4);
}

void DialogBackground(Sink& sink) {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  // The glow sits lower and is smaller than on the main screen.
  Backdrop(cr, 400, 240, 360);
  // Option-bar strip at the top.
  cairo_rectangle(cr, 0, 0, kW, 82);
  // The strip darkens from 35 % to 15 % toward its lower edge. A dark line at y 82 and a faint
  // cyan line at y 83 then close it off.
  FillLinear(cr, 0, 0, 0, 82, {{0, pal::kNight, 0.35}, {1, pal::kNight, 0.15}});
  cairo_rectangle(cr, 0, 82, kW, 1);
  SetRgb(cr, pal::kNight, 0.6);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 83, kW, 1);
  SetRgb(cr, pal::kCyan, 0.12);
  cairo_fill(cr);
  // Slider columns left and right of the preview, and the tray of the three round buttons.
  Well(cr, 40, 88, 194, 306, 14, 0.55);
  Well(cr, 568, 88, 194, 306, 14, 0.55);
  Well(cr, 262, 452, 276, 92, 46, 0.8);
  AddGrain(c.surface(), 8, 1);
  // A picture drawn from this background shows pure black as transparent: there must be none.
  Pixels p = FromSurface(c.surface(), 3);
  // The data is scanned in triples with the three bytes tested together. A black pixel gets its
  // third byte raised to 1, too small a change to see.
  for (size_t i = 0; i < p.data.size(); i += 3)
    if (p.data[i] == 0 && p.data[i + 1] == 0 && p.data[i + 2] == 0) p.data[i + 2] = 1;
  sink.Put("images/Background_New.png", std::move(p));
}

}  // namespace

void DrawBackgrounds(Sink& sink) {
  MainBackground(sink);
  DialogBackground(sink);
}

}  // namespace art
