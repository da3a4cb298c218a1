// The filter list strip, the menu symbols and titles, and the thumbnail frame.
#include <algorithm>
#include <cmath>

#include "resources/artwork/parts.h"

namespace art {
namespace {

// The order here is the order of the 48 px cells in FilterDock's strip: label i is centred at y =
// 48i + 24.
const char* const kFilterLabels[13] = {
    "Achsenspiegelung", "Drehspiegelung",    "Achsenverzerrung", "Doppelachsenverz.",
    "Kreisverzerrung",  "Wirbelverzerrung",  "Doppelwirbelverz.", "Pixelmanipulation",
    "Texturen",         "Perspektive",       "Partialtönung",    "RGB-Permutation",
    "RGB-Reduktion"};

void FilterDock(Sink& sink) {
  // kTextW is the width every label must fit within, leaving 8 px on each side of the 138 px cell;
  // the canvas stacks 13 cells, 624 px tall.
  constexpr int kCellW = 138, kCellH = 48, kTextW = 122;
  constexpr double kSize = 15;
  Canvas c(kCellW, kCellH * 13);
  cairo_t* cr = c.cr();
  // One size and one narrowing for all labels, so the column reads evenly: the longest labels
  // are set slightly narrower rather than smaller. At the dock's rest scale 0.75 the capitals
  // are still about 8 px tall.
  SetFont(cr, Weight::kBold, kSize);
  // Widths are measured with the 15 px bold face before any per-label font matrix, so all labels
  // are compared at full width.
  double widest = 0;
  for (const char* label : kFilterLabels) widest = std::max(widest, TextWidth(cr, label));
  // Capped at 1 so labels are never widened; e.g. a widest label of 140 px gives 122 / 140 ≈ 0.87.
  const double squeeze = std::min(1.0, kTextW / widest);
  for (int i = 0; i < 13; ++i) {
    const double y = i * kCellH;
    // The clip keeps this cell's shadow, which is computed over the whole canvas, and its button
    // inside the cell; the restore also drops the font matrix before the next label.
    cairo_save(cr);
    cairo_rectangle(cr, 0, y, kCellW, kCellH);
    cairo_clip(cr);
    SoftShadow(cr, c.w(), c.h(), 0, 1.5, 1.5, 0.55,
               [&](cairo_t* s) { RoundedRect(s, 2, y + 3, kCellW - 4, kCellH - 6, 9); });
    GlossyRoundedRect(cr, 2, y + 3, kCellW - 4, kCellH - 6, 9, Hex(0x2a8791), pal::kTealDark,
                      0.30);
    cairo_matrix_t m;
    // Only the x scale is narrowed, so with squeeze 0.87 the glyphs are about 13 px wide per em
    // but keep their 15 px height.
    cairo_matrix_init_scale(&m, kSize * squeeze, kSize);
    cairo_set_font_matrix(cr, &m);
    // Each label is centred in its cell, so label 2 sits at (69, 120).
    CentredLabel(cr, kFilterLabels[i], kCellW / 2.0, y + kCellH / 2.0, pal::kWhite, 0.7);
    cairo_restore(cr);
  }
  sink.Put("images/FilterDock.png", c);
}

// ---- Menu symbols, each drawn into the lower 64 px of its 80x80 cell ------------------------

// A small landscape photo: sky, sun, hills; used by several symbols.
void Photo(cairo_t* cr, double x, double y, double w, double h) {
  // The shadow is computed over 480x80, the size of the menu symbol canvas, so Photo is only meant
  // for that canvas.
  SoftShadow(cr, 480, 80, 0, 1.5, 1.5, 0.5, [&](cairo_t* s) { cairo_rectangle(s, x, y, w, h); });
  cairo_rectangle(cr, x, y, w, h);
  SetRgb(cr, Hex(0xf7f7f2));
  cairo_fill(cr);
  // A 3 px white border: with RemoveSymbol's 56x44 photo, the picture area is 50x38 starting at
  // (ox + 15, 27).
  const double b = 3, ix = x + b, iy = y + b, iw = w - 2 * b, ih = h - 2 * b;
  cairo_save(cr);
  cairo_rectangle(cr, ix, iy, iw, ih);
  // The clip bounds the cairo_paint below, which would otherwise flood the whole canvas with sky.
  cairo_clip(cr);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, iy, 0, iy + ih);
  AddStop(sky, 0, Hex(0x3d8fd6));
  AddStop(sky, 1, Hex(0xbfe3f7));
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // The sun sits 75% across and 30% down, with a radius of 13% of the inner height, about 4.9 px
  // for a 38 px picture.
  cairo_arc(cr, ix + iw * 0.75, iy + ih * 0.3, ih * 0.13, 0, 2 * M_PI);
  SetRgb(cr, Hex(0xffd54a));
  cairo_fill(cr);
  // The hill outline runs from the bottom-left corner over two curves to the right edge and closes
  // along the bottom.
  cairo_move_to(cr, ix, iy + ih);
  cairo_line_to(cr, ix, iy + ih * 0.7);
  cairo_curve_to(cr, ix + iw * 0.25, iy + ih * 0.35, ix + iw * 0.45, iy + ih * 0.5,
                 ix + iw * 0.6, iy + ih * 0.72);
  cairo_curve_to(cr, ix + iw * 0.75, iy + ih * 0.55, ix + iw * 0.9, iy + ih * 0.6, ix + iw,
                 iy + ih * 0.68);
  cairo_line_to(cr, ix + iw, iy + ih);
  cairo_close_path(cr);
  SetRgb(cr, Hex(0x4c9a3f));
  cairo_fill(cr);
  // Restoring drops the clip so the frame line below can sit on the outer border.
  cairo_restore(cr);
  cairo_set_line_width(cr, 1);
  // Half-pixel offsets put the 1 px line on pixel centres so it stays sharp.
  cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
  SetRgb(cr, Hex(0x7d8a90));
  cairo_stroke(cr);
}

// ox is the cell's left edge; y values are absolute, since all symbols share one 80 px high
// canvas.
void FolderSymbol(cairo_t* cr, double ox) {
  // Back of the folder with its tab.
  cairo_move_to(cr, ox + 8, 26);
  cairo_line_to(cr, ox + 30, 26);
  cairo_line_to(cr, ox + 35, 31);
  cairo_line_to(cr, ox + 70, 31);
  cairo_line_to(cr, ox + 70, 74);
  cairo_line_to(cr, ox + 8, 74);
  cairo_close_path(cr);
  FillLinear(cr, 0, 26, 0, 74, {{0, Hex(0x6fb7e8)}, {1, Hex(0x2c6fa8)}});
  cairo_save(cr);
  // The photo is tucked between the back and the front flap, turned by -0.12 rad about (ox + 40,
  // 42); its rectangle spans -24..22 by -16..18 around that point.
  cairo_translate(cr, ox + 40, 42);
  cairo_rotate(cr, -0.12);
  Photo(cr, -24, -16, 46, 34);
  cairo_restore(cr);
  // Front flap, leaning forward.
  cairo_move_to(cr, ox + 4, 46);
  cairo_line_to(cr, ox + 74, 46);
  cairo_line_to(cr, ox + 70, 76);
  cairo_line_to(cr, ox + 8, 76);
  cairo_close_path(cr);
  cairo_pattern_t* front = cairo_pattern_create_linear(0, 46, 0, 76);
  // The stops are almost opaque, so a hint of the photo shows through the flap.
  AddStop(front, 0, Hex(0x9ad3f5), 0.95);
  AddStop(front, 1, Hex(0x3d86c4), 0.97);
  cairo_set_source(cr, front);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(front);
  cairo_set_line_width(cr, 1);
  SetRgb(cr, Hex(0x1d4f7a), 0.8);
  cairo_stroke(cr);
  // A light line just inside the flap's top edge acts as a highlight.
  cairo_move_to(cr, ox + 6, 47.5);
  cairo_line_to(cr, ox + 72, 47.5);
  SetRgb(cr, pal::kWhite, 0.6);
  cairo_stroke(cr);
}

void RemoveSymbol(cairo_t* cr, double ox) {
  Photo(cr, ox + 12, 24, 56, 44);
  // Red cross with a light outline so it reads on the photo.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, pass == 0 ? 12 : 8);
    cairo_move_to(cr, ox + 18, 28);
    cairo_line_to(cr, ox + 62, 72);
    cairo_move_to(cr, ox + 62, 28);
    cairo_line_to(cr, ox + 18, 72);
    if (pass == 0) SetRgb(cr, pal::kWhite, 0.85);
    else SetRgb(cr, Hex(0xd93a2f));
    cairo_stroke(cr);
  }
  // Puts the line cap back to butt for later strokes on this context.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void FloppySymbol(cairo_t* cr, double ox) {
  // The disk is 58 px square from y 18, reaching y 76.
  const double x = ox + 12, y = 18, s = 58;
  SoftShadow(cr, 480, 80, 0, 2, 2, 0.5, [&](cairo_t* c) { RoundedRect(c, x, y, s, s, 4); });
  // The outline has an 8 px diagonal cut at the top-right corner and 4 px round corners elsewhere.
  cairo_move_to(cr, x + 4, y);
  cairo_line_to(cr, x + s - 8, y);
  cairo_line_to(cr, x + s, y + 8);
  cairo_line_to(cr, x + s, y + s - 4);
  cairo_arc(cr, x + s - 4, y + s - 4, 4, 0, M_PI / 2);
  cairo_line_to(cr, x + 4, y + s);
  cairo_arc(cr, x + 4, y + s - 4, 4, M_PI / 2, M_PI);
  cairo_line_to(cr, x, y + 4);
  cairo_arc(cr, x + 4, y + 4, 4, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  FillLinear(cr, x, y, x + s, y + s, {{0, Hex(0x3a4d8f)}, {1, Hex(0x1b2552)}});
  // Metal shutter.
  cairo_rectangle(cr, x + 14, y, 30, 19);
  FillLinear(cr, x + 14, 0, x + 44, 0, {{0, Hex(0xd8dde2)}, {0.5, Hex(0xf6f8fa)}, {1, Hex(0xa9b1b8)}});
  cairo_rectangle(cr, x + 33, y + 3, 7, 13);
  SetRgb(cr, Hex(0x2a2f3a));
  cairo_fill(cr);
  // Paper label with ruled lines.
  RoundedRect(cr, x + 8, y + 28, s - 16, s - 30, 2);
  SetRgb(cr, Hex(0xfbfaf5));
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  // Three 1 px rules at y + 37.5, + 44.5 and + 51.5, stroked together below; the half-pixel keeps
  // them sharp.
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, x + 13, y + 37.5 + i * 7);
    cairo_line_to(cr, x + s - 13, y + 37.5 + i * 7);
  }
  SetRgb(cr, Hex(0x8fa6c8));
  cairo_stroke(cr);
  // A red rule along the top of the label.
  cairo_move_to(cr, x + 8, y + 30.5);
  cairo_line_to(cr, x + s - 8, y + 30.5);
  SetRgb(cr, Hex(0xd9534f));
  cairo_stroke(cr);
}

void InfoSymbol(cairo_t* cr, double ox) {
  // A 46x58 page whose top-right corner is folded over by 12 px.
  const double x = ox + 16, y = 18, w = 46, h = 58;
  SoftShadow(cr, 480, 80, 0, 2, 2, 0.5, [&](cairo_t* c) { cairo_rectangle(c, x, y, w, h); });
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w - 12, y);
  cairo_line_to(cr, x + w, y + 12);
  cairo_line_to(cr, x + w, y + h);
  cairo_line_to(cr, x, y + h);
  cairo_close_path(cr);
  FillLinear(cr, 0, y, 0, y + h, {{0, pal::kWhite}, {1, Hex(0xdfe6ea)}});
  cairo_move_to(cr, x + w - 12, y);
  cairo_line_to(cr, x + w - 12, y + 12);
  cairo_line_to(cr, x + w, y + 12);
  cairo_close_path(cr);
  SetRgb(cr, Hex(0xb8c4cc));
  cairo_fill(cr);
  cairo_set_line_width(cr, 2);
  for (int i = 0; i < 6; ++i) {
    cairo_move_to(cr, x + 6, y + 20 + i * 6);
    cairo_line_to(cr, x + w - 6 - (i % 3 == 2 ? 12 : 0), y + 20 + i * 6);
  }
  SetRgb(cr, Hex(0x9aa8b3));
  cairo_stroke(cr);
  // Glasses resting on the page.
  const double gy = 58;
  cairo_set_line_width(cr, 3);
  for (double cx : {ox + 30.0, ox + 54.0}) {
    // Without a new sub-path, the second arc would be joined to the first by a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, gy, 9, 0, 2 * M_PI);
  }
  cairo_pattern_t* lens = cairo_pattern_create_linear(0, gy - 9, 0, gy + 9);
  AddStop(lens, 0, Hex(0xbfe8ff), 0.65);
  AddStop(lens, 1, Hex(0x6fb6e0), 0.45);
  cairo_set_source(cr, lens);
  // Both circles stay in the path, so the frame is stroked after the translucent fill.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(lens);
  SetRgb(cr, Hex(0x2b2b33));
  cairo_stroke(cr);
  // The bridge and the two temple arms use the same 3 px dark stroke.
  cairo_move_to(cr, ox + 38, gy - 2);
  cairo_curve_to(cr, ox + 40, gy - 6, ox + 44, gy - 6, ox + 46, gy - 2);
  cairo_move_to(cr, ox + 21, gy - 3);
  cairo_line_to(cr, ox + 12, gy - 8);
  cairo_move_to(cr, ox + 63, gy - 3);
  cairo_line_to(cr, ox + 72, gy - 8);
  cairo_stroke(cr);
}

// Draws an arrow from (x0, y0) to its tip at (x1, y1) with the caller's source, line width and
// cap. The shaft stops 0.6 * 8 = 4.8 px short of the tip so a wide round cap stays under the head.
// The head is a filled triangle whose 8 px sides leave the tip at 0.5 rad on either side of the
// shaft.
void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1) {
  const double a = std::atan2(y1 - y0, x1 - x0), len = 8;
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1 - std::cos(a) * len * 0.6, y1 - std::sin(a) * len * 0.6);
  cairo_stroke(cr);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x1 - len * std::cos(a - 0.5), y1 - len * std::sin(a - 0.5));
  cairo_line_to(cr, x1 - len * std::cos(a + 0.5), y1 - len * std::sin(a + 0.5));
  cairo_close_path(cr);
  cairo_fill(cr);
}

void ToolsSymbol(cairo_t* cr, double ox) {
  // A frame with four arrows pulling its corners outwards: the preview's size.
  RoundedRect(cr, ox + 24, 32, 32, 32, 3);
  SetRgb(cr, Hex(0xd6eef0), 0.9);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  SetRgb(cr, pal::kTealDark);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 3.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetRgb(cr, pal::kAmber);
  // Each arrow starts 2 px inside a corner of the frame (ox + 24..56, y 32..64) and points
  // diagonally outwards; e.g. the first runs from (ox + 26, 34) to (ox + 10, 18) at angle -3π/4.
  Arrow(cr, ox + 26, 34, ox + 10, 18);
  Arrow(cr, ox + 54, 34, ox + 70, 18);
  Arrow(cr, ox + 26, 62, ox + 10, 78);
  Arrow(cr, ox + 54, 62, ox + 70, 78);
  // Wrench across the frame.
  cairo_save(cr);
  cairo_translate(cr, ox + 40, 48);
  cairo_rotate(cr, -M_PI / 4);
  // Everything but the jaw's opening may be painted.
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, -40, -40, 80, 80);
  cairo_rectangle(cr, -3, -31, 6, 10);
  cairo_clip(cr);
  // Back to winding so the overlapping shaft and head fill as one shape; under even-odd their
  // overlap would stay empty.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_rectangle(cr, -4, -20, 8, 30);
  // Keeps the head circle from being joined to the shaft rectangle by a line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, -20, 9, 0, 2 * M_PI);
  cairo_pattern_t* steel = cairo_pattern_create_linear(-9, 0, 9, 0);
  AddStop(steel, 0, Hex(0x8d99a3));
  AddStop(steel, 0.45, Hex(0xf2f5f7));
  AddStop(steel, 1, Hex(0x6c7780));
  cairo_set_source(cr, steel);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(steel);
  cairo_set_line_width(cr, 1);
  SetRgb(cr, Hex(0x3d474f), 0.8);
  cairo_stroke(cr);
  // Restoring drops the clip before the red grip, which lies at y 8..26 at the shaft's far end.
  cairo_restore(cr);
  RoundedRect(cr, -5, 8, 10, 18, 4);
  SetRgb(cr, Hex(0xc0392b));
  cairo_fill(cr);
  // Undoes the wrench's translate and rotate, so later drawing is in cell coordinates again.
  cairo_restore(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void PowerSymbol(cairo_t* cr, double ox) {
  // A disc of radius 28 around (ox + 40, 48), spanning y 20..76.
  const double cx = ox + 40, cy = 48, r = 28;
  SoftShadow(cr, 480, 80, 0, 2, 2.5, 0.55, [&](cairo_t* c) { cairo_arc(c, cx, cy, r, 0, 2 * M_PI); });
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - 8, cy - 10, 2, cx, cy, r);
  AddStop(g, 0, Hex(0xff8a7a));
  AddStop(g, 0.6, Hex(0xd6322a));
  AddStop(g, 1, Hex(0x8e1510));
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, cy - r, 0, cy);
  AddStop(gloss, 0, pal::kWhite, 0.55);
  AddStop(gloss, 1, pal::kWhite, 0.0);
  cairo_save(cr);
  // The gloss ellipse is centred 12.6 px above the disc's centre, with half-axes of 21 and 13.44
  // px. The path is built under the scale and the transform is restored before the fill, so the
  // gradient applies in cell coordinates.
  cairo_translate(cr, cx, cy - r * 0.45);
  cairo_scale(cr, r * 0.75, r * 0.48);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
  cairo_pattern_destroy(gloss);
  cairo_set_line_width(cr, 1.5);
  // The radius is reduced by half the 1.5 px line width so the rim stroke lies within the disc.
  cairo_arc(cr, cx, cy, r - 0.75, 0, 2 * M_PI);
  SetRgb(cr, Hex(0x5a0c08), 0.8);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 5);
  // The ring leaves a 1.4 rad gap centred on the top for the bar drawn next.
  cairo_arc(cr, cx, cy + 2, 13, -M_PI / 2 + 0.7, 3 * M_PI / 2 - 0.7);
  SetRgb(cr, pal::kWhite);
  cairo_stroke(cr);
  // The bar runs from cy - 15 down to cy + 1, through the ring's gap.
  cairo_move_to(cr, cx, cy - 15);
  cairo_line_to(cr, cx, cy + 1);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void MenuSymbols(Sink& sink) {
  Canvas c(480, 80);
  cairo_t* cr = c.cr();
  // Entry i is drawn at x = 80i; MenuTitles lists its titles in the same order.
  void (*symbols[6])(cairo_t*, double) = {FolderSymbol, RemoveSymbol, FloppySymbol,
                                          InfoSymbol,   ToolsSymbol,  PowerSymbol};
  for (int i = 0; i < 6; ++i) {
    cairo_save(cr);
    // Clipping to the cell stops shadows and outward arrows from reaching the neighbouring symbol.
    cairo_rectangle(cr, i * 80, 0, 80, 80);
    cairo_clip(cr);
    symbols[i](cr, i * 80);
    cairo_restore(cr);
  }
  sink.Put("images/MainMenuSymbols.png", c);
}

void MenuTitles(Sink& sink) {
  const char* const titles[6] = {"Bild laden", "Entfernen", "Speichern",
                                 "Infos",      "Vorschau",  "Beenden"};
  Canvas c(480, 80);
  cairo_t* cr = c.cr();
  for (int i = 0; i < 6; ++i) {
    // Each title is sized on its own and centred at x = 80i + 40, e.g. x 280 for the fourth, at y
    // 8.
    FitFontSize(cr, Weight::kBold, titles[i], 14, 76, 10);
    CentredLabel(cr, titles[i], i * 80 + 40, 8, pal::kWhite, 0.95);
  }
  sink.Put("images/MainMenuTitles.png", c);
}

void ImageFrame(Sink& sink) {
  Canvas c(138, 138);
  cairo_t* cr = c.cr();
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 0, 138);
  AddStop(rim, 0, Hex(0x8ab8c2));
  AddStop(rim, 0.5, pal::kSlateLight);
  AddStop(rim, 1, Hex(0x173039));
  // The rim gradient runs top to bottom over the whole 138 px frame.
  RoundedRect(cr, 0, 0, 138, 138, 8);
  cairo_set_source(cr, rim);
  cairo_fill(cr);
  cairo_pattern_destroy(rim);
  cairo_set_line_width(cr, 1);
  RoundedRect(cr, 1.5, 1.5, 135, 135, 7);
  SetRgb(cr, pal::kWhite, 0.3);
  cairo_stroke(cr);
  // The well of the thumbnail (up to 128x128, centred): dark, with a shadow under its top edge.
  cairo_rectangle(cr, 5, 5, 128, 128);
  FillLinear(cr, 0, 5, 0, 133, {{0, Hex(0x0f2029)}, {1, Hex(0x1a3440)}});
  // A 6 px band fading to transparent gives the shadow under the top edge.
  cairo_rectangle(cr, 5, 5, 128, 6);
  FillLinear(cr, 0, 5, 0, 11, {{0, pal::kNight, 0.7}, {1, pal::kNight, 0.0}});
  sink.Put("images/ImageFrame.png", c);
}

}  // namespace

void DrawDocks(Sink& sink) {
  FilterDock(sink);
  MenuSymbols(sink);
  MenuTitles(sink);
  ImageFrame(sink);
}

}  // namespace art
