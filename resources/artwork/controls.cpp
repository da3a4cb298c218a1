// Slider, round dialog buttons, progress bar, speech bubble, random button and pipette.
#include <cmath>

#include "resources/artwork/parts.h"

namespace art {
namespace {

void SliderBar(Sink& sink) {
  constexpr int kW = 38, kH = 292, kKnob = 38;
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  // Backing plate, slightly translucent so it sits on any background.
  RoundedRect(cr, 4, 0.5, kW - 8, kH - 1, 15);
  FillLinear(cr, 4, 0, kW - 4, 0, {{0, pal::kSlate, 0.85}, {0.5, pal::kSlateLight, 0.85}, {1, pal::kSlate, 0.85}});
  cairo_set_line_width(cr, 1);
  RoundedRect(cr, 4.5, 1, kW - 9, kH - 2, 14.5);
  SetRgb(cr, pal::kNight, 0.8);
  cairo_stroke(cr);
  RoundedRect(cr, 5.5, 2, kW - 11, kH - 4, 13.5);
  SetRgb(cr, pal::kWhite, 0.12);
  cairo_stroke(cr);
  // Ticks at tenths of the knob's travel (its middle runs from y 19 to y 273).
  const double travel = kH - kKnob;
  for (int i = 0; i <= 10; ++i) {
    const double y = std::round(kKnob / 2.0 + i * travel / 10) + 0.5;
    const double len = i % 5 == 0 ? 5 : 3;
    cairo_move_to(cr, 7, y);
    cairo_line_to(cr, 7 + len, y);
    cairo_move_to(cr, kW - 7, y);
    cairo_line_to(cr, kW - 7 - len, y);
  }
  SetRgb(cr, pal::kCyan, 0.45);
  cairo_stroke(cr);
  // The groove.
  RoundedRect(cr, 16, 14, 6, kH - 28, 3);
  FillLinear(cr, 16, 0, 22, 0, {{0, Hex(0x050c10)}, {1, Hex(0x1b2f38)}});
  RoundedRect(cr, 15.5, 13.5, 7, kH - 27, 3.5);
  SetRgb(cr, pal::kCyan, 0.2);
  cairo_stroke(cr);
  sink.Put("images/VerticalSliderBar_Blue.png", c);
}

void SliderButton(Sink& sink) {
  Canvas c(38, 38);
  cairo_t* cr = c.cr();
  SoftShadow(cr, 38, 38, 0, 2, 2, 0.6, [](cairo_t* s) { cairo_arc(s, 19, 19, 15, 0, 2 * M_PI); });
  cairo_pattern_t* g = cairo_pattern_create_radial(15, 13, 1, 19, 19, 16);
  AddStop(g, 0, Hex(0x9fd4ff));
  AddStop(g, 0.55, Hex(0x3b8ad9));
  AddStop(g, 1, Hex(0x1a4f8c));
  cairo_arc(cr, 19, 19, 15, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 1);
  cairo_arc(cr, 19, 19, 14.5, 0, 2 * M_PI);
  SetRgb(cr, Hex(0x0d2a4d), 0.9);
  cairo_stroke(cr);
  // Grip lines across the middle.
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, 12, 19.5 + i * 4);
    cairo_line_to(cr, 26, 19.5 + i * 4);
    SetRgb(cr, Hex(0x0d2a4d), 0.55);
    cairo_stroke(cr);
    cairo_move_to(cr, 12, 20.5 + i * 4);
    cairo_line_to(cr, 26, 20.5 + i * 4);
    SetRgb(cr, pal::kWhite, 0.35);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 19, 11);
  cairo_scale(cr, 9, 5);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  FillLinear(cr, 0, 6, 0, 16, {{0, pal::kWhite, 0.7}, {1, pal::kWhite, 0.0}});
  sink.Put("images/VerticalSliderButton_Blue.png", c);
}

// A round 75x75 dialog button: soft, partly transparent halo (which deepens when the program
// draws the image three times for the pressed look), metal bezel, glossy coloured face.
void RoundButton(Sink& sink, const std::string& name, Rgb face, void (*glyph)(cairo_t*)) {
  Canvas c(75, 75);
  cairo_t* cr = c.cr();
  const double cx = 37.5, cy = 37.5;
  SoftShadow(cr, 75, 75, 0, 1.5, 3, 0.55, [&](cairo_t* s) { cairo_arc(s, cx, cy, 32, 0, 2 * M_PI); });
  cairo_pattern_t* bezel = cairo_pattern_create_linear(0, cy - 32, 0, cy + 32);
  AddStop(bezel, 0, Hex(0xe6eef2));
  AddStop(bezel, 0.5, Hex(0x8fa3ad));
  AddStop(bezel, 1, Hex(0x3d5561));
  cairo_arc(cr, cx, cy, 32, 0, 2 * M_PI);
  cairo_set_source(cr, bezel);
  cairo_fill(cr);
  cairo_pattern_destroy(bezel);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - 6, cy - 9, 2, cx, cy, 28);
  AddStop(g, 0, Lighter(face, 0.45));
  AddStop(g, 0.6, face);
  AddStop(g, 1, Darker(face, 0.45));
  cairo_arc(cr, cx, cy, 28, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  glyph(cr);
  cairo_restore(cr);
  // Gloss over the upper half of the face.
  cairo_save(cr);
  cairo_translate(cr, cx, cy - 12);
  cairo_scale(cr, 21, 14);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  FillLinear(cr, 0, cy - 26, 0, cy + 2, {{0, pal::kWhite, 0.6}, {1, pal::kWhite, 0.0}});
  cairo_set_line_width(cr, 1);
  cairo_arc(cr, cx, cy, 28, 0, 2 * M_PI);
  SetRgb(cr, Darker(face, 0.6), 0.8);
  cairo_stroke(cr);
  sink.Put(name, c);
}

void GlyphStroke(cairo_t* cr, double width) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, width + 3);
  cairo_stroke_preserve(cr);  // dark outline first, drawn below the white stroke
  cairo_set_line_width(cr, width);
}

void QuestionGlyph(cairo_t* cr) {
  SetFont(cr, Weight::kBold, 38);
  CentredLabel(cr, "?", 0, 1, pal::kWhite, 0.7);
}

void CheckGlyph(cairo_t* cr) {
  cairo_move_to(cr, -13, 1);
  cairo_line_to(cr, -4, 11);
  cairo_line_to(cr, 14, -11);
  SetRgb(cr, Hex(0x0f3d16), 0.6);
  GlyphStroke(cr, 7);
  SetRgb(cr, pal::kWhite);
  cairo_stroke(cr);
}

void CrossGlyph(cairo_t* cr) {
  cairo_move_to(cr, -10, -10);
  cairo_line_to(cr, 10, 10);
  cairo_move_to(cr, 10, -10);
  cairo_line_to(cr, -10, 10);
  SetRgb(cr, Hex(0x4a0c08), 0.6);
  GlyphStroke(cr, 7);
  SetRgb(cr, pal::kWhite);
  cairo_stroke(cr);
}

// The frame is drawn at (285, 277) and its twenty stripes at x = 299 + 10k, y = 282: they
// cover x 14..213, y 5..21 of the frame, which the trough holds with a pixel to spare.
void ProgressBar(Sink& sink) {
  Canvas c(231, 27);
  cairo_t* cr = c.cr();
  GlossyRoundedRect(cr, 0, 0, 231, 27, 9, pal::kSlateLight, pal::kSlate, 0.25);
  RoundedRect(cr, 13, 4, 202, 19, 3);
  FillLinear(cr, 0, 4, 0, 23, {{0, Hex(0x060f14)}, {1, Hex(0x163039)}});
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, 14, 23.5);
  cairo_line_to(cr, 214, 23.5);
  SetRgb(cr, pal::kCyan, 0.3);
  cairo_stroke(cr);
  sink.Put("images/ProgressBar.png", c);
}

void ProgressStripe(Sink& sink) {
  Canvas c(10, 17);
  cairo_t* cr = c.cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 17);
  AddStop(g, 0, Hex(0xb8fbf5));
  AddStop(g, 0.45, pal::kTealLight);
  AddStop(g, 1, Hex(0x16727a));
  cairo_rectangle(cr, 0, 0, 10, 17);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // A darker last column makes the twenty stripes read as segments.
  cairo_rectangle(cr, 9, 0, 1, 17);
  SetRgb(cr, Hex(0x0c4248), 0.75);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, 9, 1);
  SetRgb(cr, pal::kWhite, 0.5);
  cairo_fill(cr);
  sink.Put("images/ProgressStripe.png", c);
}

// Help bubble, handle top-left: the body holds six 12 px lines starting 14 px right of and
// 12 px below the corner; the tail hangs from the lower part near the handle side. The program
// mirrors it in x and y, so the shading is symmetric and the shadow has no offset.
void SpeakBubble(Sink& sink) {
  Canvas c(204, 169);
  cairo_t* cr = c.cr();
  auto shape = [](cairo_t* s) {
    const double l = 3, t = 3, r = 201, b = 112, rad = 14;
    cairo_new_sub_path(s);
    cairo_arc(s, l + rad, t + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_arc(s, r - rad, t + rad, rad, -M_PI / 2, 0);
    cairo_arc(s, r - rad, b - rad, rad, 0, M_PI / 2);
    cairo_line_to(s, 64, b);
    cairo_curve_to(s, 50, b + 18, 38, b + 36, 26, 165);  // tail down to its tip
    cairo_curve_to(s, 30, b + 30, 30, b + 14, 28, b);
    cairo_arc(s, l + rad, b - rad, rad, M_PI / 2, M_PI);
    cairo_close_path(s);
  };
  SoftShadow(cr, 204, 169, 0, 0, 2, 0.45, shape);
  shape(cr);
  SetRgb(cr, pal::kPaper);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  SetRgb(cr, Hex(0x56707c));
  cairo_stroke(cr);
  sink.Put("images/SpeakBubble-4.png", c);
}

void RandomButton(Sink& sink) {
  Canvas c(100, 50);
  cairo_t* cr = c.cr();
  SoftShadow(cr, 100, 50, 0, 1.5, 1.5, 0.55, [](cairo_t* s) { RoundedRect(s, 2, 2, 96, 45, 10); });
  GlossyRoundedRect(cr, 2, 2, 96, 45, 10, Hex(0x2a8791), pal::kTealDark, 0.3);
  // Two dice.
  auto die = [&](double x, double y, double angle, int pips) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    RoundedRect(cr, -9, -9, 18, 18, 4);
    SetRgb(cr, pal::kWhite);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetRgb(cr, Hex(0x0b3a40));
    cairo_stroke(cr);
    const double p[6][2] = {{-4.5, -4.5}, {4.5, 4.5}, {0, 0}, {4.5, -4.5}, {-4.5, 4.5}, {0, 0}};
    const int order[6][6] = {{2}, {0, 1}, {0, 2, 1}, {0, 1, 3, 4}, {0, 1, 3, 4, 2}};
    for (int i = 0; i < pips; ++i) {
      cairo_arc(cr, p[order[pips - 1][i]][0], p[order[pips - 1][i]][1], 1.8, 0, 2 * M_PI);
      SetRgb(cr, pips == 1 ? pal::kRed : Hex(0x1a1a1a));
      cairo_fill(cr);
    }
    cairo_restore(cr);
  };
  die(18, 28, -0.25, 5);
  die(31, 19, 0.3, 3);
  FitFontSize(cr, Weight::kBold, "Zufall", 16, 52, 10);
  CentredLabel(cr, "Zufall", 69, 25, pal::kWhite, 0.7);
  sink.Put("images/Zufall-RGB-Permutation.png", c);
}

// Pipette, its tip at the top-left pixel (the image's handle).
void Pipette(Sink& sink) {
  Canvas c(19, 19);
  cairo_t* cr = c.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Dark outline then glass tube.
  cairo_move_to(cr, 1, 1);
  cairo_line_to(cr, 11, 11);
  cairo_set_line_width(cr, 4);
  SetRgb(cr, Hex(0x1a2a30));
  cairo_stroke(cr);
  cairo_move_to(cr, 1, 1);
  cairo_line_to(cr, 11, 11);
  cairo_set_line_width(cr, 2);
  SetRgb(cr, Hex(0xd8f4f8));
  cairo_stroke(cr);
  cairo_move_to(cr, 0.5, 0.5);
  cairo_line_to(cr, 2, 2);
  cairo_set_line_width(cr, 1.5);
  SetRgb(cr, Hex(0x1a2a30));
  cairo_stroke(cr);
  // Rubber bulb.
  cairo_save(cr);
  cairo_translate(cr, 14, 14);
  cairo_rotate(cr, M_PI / 4);
  cairo_scale(cr, 6, 4);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetRgb(cr, Hex(0xc0392b));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetRgb(cr, Hex(0x4a0c08));
  cairo_stroke(cr);
  sink.Put("images/Pipette.png", c);
}

}  // namespace

void DrawControls(Sink& sink) {
  SliderBar(sink);
  SliderButton(sink);
  RoundButton(sink, "images/Roundbutton-1.png", Hex(0x2f7fd0), QuestionGlyph);
  RoundButton(sink, "images/Roundbutton-2.png", Hex(0x3aa04a), CheckGlyph);
  RoundButton(sink, "images/Roundbutton-3.png", Hex(0xc9372e), CrossGlyph);
  ProgressBar(sink);
  ProgressStripe(sink);
  SpeakBubble(sink);
  RandomButton(sink);
  Pipette(sink);
}

}  // namespace art
