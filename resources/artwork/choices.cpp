// Option strips of the radio groups: a plain and a selected look per strip, cell by cell.
#include <algorithm>
#include <cmath>
#include <string>

#include "resources/artwork/parts.h"

namespace art {
namespace {

// Plain options are blue, the selected one red, as on the concentric option row.
struct Look {
  // top and bottom are the ends of the gradient GlossyRoundedRect paints.
  Rgb top, bottom, ink;
};
const Look kPlain{Hex(0x3f86cf), pal::kBlueDark, pal::kWhite};
const Look kSelected{Hex(0xe0584b), pal::kRedDark, pal::kWhite};

void OptionButton(cairo_t* cr, const Canvas& c, double x, double w, double h, const Look& look) {
  // The button is inset 3 pixels left, right and top and 4 at the bottom. This leaves room for the
  // shadow, which is offset 1.5 down.
  SoftShadow(cr, c.w(), c.h(), 0, 1.5, 1.5, 0.55,
             [&](cairo_t* s) { RoundedRect(s, x + 3, 3, w - 6, h - 7, 9); });
  GlossyRoundedRect(cr, x + 3, 3, w - 6, h - 7, 9, look.top, look.bottom, 0.3);
}

// ---- Pictograms, drawn in white into a box of size s centred on (cx, cy) --------------------
void CurvePictogram(cairo_t* cr, int kind, double cx, double cy, double s) {
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetRgb(cr, pal::kWhite, 0.35);
  // A faint baseline through the box centre; the half-pixel offset puts the 1-pixel line on a
  // whole pixel row.
  cairo_move_to(cr, cx - s / 2, cy + 0.5);
  cairo_line_to(cr, cx + s / 2, cy + 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 2.2);
  SetRgb(cr, pal::kWhite);
  bool pen = false;
  // 241 samples over one period, with a running from -π to π.
  for (int i = 0; i <= 240; ++i) {
    const double t = i / 240.0, a = (t - 0.5) * 2 * M_PI;
    // Tangent: three branches between its poles, scaled to the same height as the others.
    double v = kind == 0 ? std::sin(a) : kind == 1 ? std::cos(a) : std::tan(a) / 2.5;
    // Samples beyond ±1.05 lift the pen, so the tangent's jumps at its poles are not joined by
    // vertical strokes. The curve breaks into separate branches instead.
    if (std::fabs(v) > 1.05) {
      pen = false;
      continue;
    }
    // Values of ±1 reach 0.4 s above or below the centre line, so the curves use 80 % of the box
    // height.
    const double x = cx - s / 2 + t * s, y = cy - v * s * 0.4;
    if (pen) cairo_line_to(cr, x, y);
    else cairo_move_to(cr, x, y);
    pen = true;
  }
  cairo_stroke(cr);
  // The line cap is reset to cairo's default so later strokes on the shared context are
  // unaffected.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void PixelPictogram(cairo_t* cr, int kind, double cx, double cy, double s) {
  const double x0 = cx - s / 2, y0 = cy - s / 2;
  cairo_save(cr);
  // Drawing is clipped to a rounded square; the restore at the end removes the clip for the rest
  // of the cell.
  RoundedRect(cr, x0, y0, s, s, 2);
  cairo_clip(cr);
  SetRgb(cr, pal::kWhite, 0.25);
  cairo_paint(cr);
  SetRgb(cr, pal::kWhite);
  if (kind == 0) {  // tile copy: quarters repeated
    const double q = s / 4;
    // In the 4 by 4 grid a tile is lit when its column and row parity differ, or when it lies in
    // the top-left or bottom-right quadrant. For example, (0,0) is lit by its quadrant, while
    // (2,0) stays dark: its parities match and its quadrant sum is 1.
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i)
        if ((i % 2 == 0) != (j % 2 == 0) || (i / 2 + j / 2) % 2 == 0) {
          // The half-pixel inset leaves a 1-pixel gap between tiles.
          cairo_rectangle(cr, x0 + i * q + 0.5, y0 + j * q + 0.5, q - 1, q - 1);
        }
    cairo_fill(cr);
  } else if (kind == 1) {  // glass mosaic: plates with a highlight each
    const double q = s / 3;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // Each plate's gradient starts up and left of the plate centre, which places the highlight
        // there.
        cairo_pattern_t* g = cairo_pattern_create_radial(x0 + i * q + q * 0.35, y0 + j * q + q * 0.35,
                                                         0.5, x0 + i * q + q / 2, y0 + j * q + q / 2, q * 0.7);
        AddStop(g, 0, pal::kWhite, 1.0);
        AddStop(g, 1, pal::kWhite, 0.3);
        cairo_rectangle(cr, x0 + i * q + 0.5, y0 + j * q + 0.5, q - 1, q - 1);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
      }
  } else if (kind == 2) {  // pixelate: a blocky staircase
    const double q = s / 5;
    // Cells on or below the anti-diagonal form the staircase. Opacity rises by 0.11 per step below
    // it, from 0.45 on the diagonal to 0.89 in the bottom-right cell.
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 5; ++i)
        if (i + j >= 4) {
          SetRgb(cr, pal::kWhite, 0.45 + 0.11 * (i + j - 4));
          cairo_rectangle(cr, x0 + i * q, y0 + j * q, q, q);
          cairo_fill(cr);
        }
  } else {  // sand: scattered grains
    Rng rng(5);
    for (int n = 0; n < 55; ++n) {
      cairo_arc(cr, x0 + rng.Range(1, s - 1), y0 + rng.Range(1, s - 1), rng.Range(0.6, 1.3), 0,
                2 * M_PI);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

void TonePictogram(cairo_t* cr, int kind, double cx, double cy, double s) {
  const double x0 = cx - s / 2, y0 = cy - s / 2;
  cairo_save(cr);
  // The circular clip trims every pattern, each drawn larger than the disc, to the disc.
  cairo_arc(cr, cx, cy, s / 2, 0, 2 * M_PI);
  cairo_clip(cr);
  SetRgb(cr, pal::kWhite, 0.25);
  cairo_paint(cr);
  SetRgb(cr, pal::kWhite);
  if (kind == 0) {  // bands
    // Four slanted bands at i = -3, -1, 1 and 3, each s/7 wide. They run from far below-left to
    // far above-right so the clip cuts their ends.
    for (int i = -3; i <= 3; i += 2) {
      cairo_move_to(cr, cx + i * s / 7 - s, cy + s);
      cairo_line_to(cr, cx + i * s / 7 + s / 7 - s, cy + s);
      cairo_line_to(cr, cx + i * s / 7 + s / 7 + s, cy - s);
      cairo_line_to(cr, cx + i * s / 7 + s, cy - s);
      cairo_close_path(cr);
    }
    cairo_fill(cr);
  } else if (kind == 1) {  // checks
    const double q = s / 4;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i)
        if ((i + j) % 2 == 0) cairo_rectangle(cr, x0 + i * q, y0 + j * q, q, q);
    cairo_fill(cr);
  } else if (kind == 2) {  // rings
    cairo_set_line_width(cr, s / 10);
    // Three rings of radius s/7, 2s/7 and 3s/7; new_sub_path keeps each arc from joining the
    // previous one.
    for (int r = 1; r <= 3; ++r) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, r * s / 7, 0, 2 * M_PI);
    }
    cairo_stroke(cr);
  } else {  // sectors
    // Every other one of the eight 45-degree sectors, reaching to radius s, beyond the clip.
    for (int k = 0; k < 8; k += 2) {
      cairo_move_to(cr, cx, cy);
      cairo_arc(cr, cx, cy, s, k * M_PI / 4, (k + 1) * M_PI / 4);
      cairo_close_path(cr);
    }
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // The outline is stroked after restore, outside the clip, half a pixel inside the disc edge.
  cairo_set_line_width(cr, 1);
  cairo_arc(cr, cx, cy, s / 2 - 0.5, 0, 2 * M_PI);
  SetRgb(cr, pal::kWhite, 0.8);
  cairo_stroke(cr);
}

// A strip of 100x50 buttons: pictogram at the left, label to its right.
using Pictogram = void (*)(cairo_t*, int, double, double, double);
void LabelledStrip(Sink& sink, const std::string& plainName, const std::string& selectedName,
                   const std::vector<std::string>& labels, Pictogram pictogram) {
  // One 100x50 cell per label, and the strip is drawn twice: plain into plainName, selected into
  // selectedName.
  const int cellW = 100, cellH = 50, n = int(labels.size());
  constexpr double kSize = 12.5, kLabelLeft = 36, kLabelRight = 94;
  for (int sel = 0; sel < 2; ++sel) {
    Canvas c(cellW * n, cellH);
    cairo_t* cr = c.cr();
    // One type size per strip; a label too long for its button narrows the whole strip's type.
    SetFont(cr, Weight::kBold, kSize);
    double widest = 0;
    for (const std::string& label : labels) widest = std::max(widest, TextWidth(cr, label));
    // The squeeze narrows glyphs only horizontally. If the widest label measures 72 at size 12.5,
    // the 58 pixels between 36 and 94 give 58/72 ≈ 0.81 as the font matrix's x scale, while the
    // height stays 12.5.
    const double squeeze = std::min(1.0, (kLabelRight - kLabelLeft) / widest);
    for (int i = 0; i < n; ++i) {
      const double x = i * cellW;
      cairo_save(cr);
      // The clip keeps each cell's shadow and glyphs from spilling into neighbouring cells.
      cairo_rectangle(cr, x, 0, cellW, cellH);
      cairo_clip(cr);
      OptionButton(cr, c, x, cellW, cellH, sel ? kSelected : kPlain);
      // The pictogram kind equals the label index, so the labels must come in the order of the
      // kinds each pictogram draws.
      pictogram(cr, i, x + 21, 21.5, 22);
      cairo_matrix_t m;
      cairo_matrix_init_scale(&m, kSize * squeeze, kSize);
      cairo_set_font_matrix(cr, &m);
      CentredLabel(cr, labels[i], x + (kLabelLeft + kLabelRight) / 2, 21.5, pal::kWhite, 0.7);
      cairo_restore(cr);
    }
    sink.Put(sel ? selectedName : plainName, c);
  }
}

void TextureStrip(Sink& sink, const std::vector<Pixels>& textures) {
  // 16 texture cells plus one file cell, so textures must hold at least 16 entries.
  const int cellW = 44, cellH = 56, n = 17;
  for (int sel = 0; sel < 2; ++sel) {
    Canvas c(cellW * n, cellH);
    cairo_t* cr = c.cr();
    const Look& look = sel ? kSelected : kPlain;
    for (int i = 0; i < n; ++i) {
      const double x = i * cellW;
      cairo_save(cr);
      cairo_rectangle(cr, x, 0, cellW, cellH);
      cairo_clip(cr);
      SoftShadow(cr, c.w(), c.h(), 0, 1.5, 1.5, 0.55,
                 [&](cairo_t* s) { RoundedRect(s, x + 2, 2, cellW - 4, cellH - 5, 7); });
      GlossyRoundedRect(cr, x + 2, 2, cellW - 4, cellH - 5, 7, look.top, look.bottom, 0.25);
      const double sx = x + 6, sy = 6, side = 32;
      if (i < 16) {
        // The swatch shows the texture at half size, so its grain stays recognisable.
        cairo_surface_t* tex = ToSurface(textures[i]);
        cairo_save(cr);
        cairo_rectangle(cr, sx, sy, side, side);
        cairo_clip(cr);
        cairo_translate(cr, sx, sy);
        // At half scale the 32-pixel swatch shows 64 texture pixels, and the source offset centres
        // them. For example, a 256-pixel texture is placed at -96, so its pixels 96..160 show.
        cairo_scale(cr, 0.5, 0.5);
        cairo_set_source_surface(cr, tex, -(textures[i].w - 2 * side) / 2.0,
                                 -(textures[i].h - 2 * side) / 2.0);
        // REPEAT fills the swatch even when a texture is smaller than 64 pixels.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(tex);
      } else {
        // Load-a-file cell: a folder with a plus sign.
        RoundedRect(cr, sx, sy, side, side, 3);
        SetRgb(cr, pal::kNight, 0.35);
        cairo_fill(cr);
        cairo_move_to(cr, sx + 5, sy + 9);
        cairo_line_to(cr, sx + 13, sy + 9);
        cairo_line_to(cr, sx + 16, sy + 12);
        cairo_line_to(cr, sx + 27, sy + 12);
        cairo_line_to(cr, sx + 27, sy + 26);
        cairo_line_to(cr, sx + 5, sy + 26);
        cairo_close_path(cr);
        SetRgb(cr, pal::kAmber);
        cairo_fill(cr);
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, sx + 16, sy + 14);
        cairo_line_to(cr, sx + 16, sy + 24);
        cairo_move_to(cr, sx + 11, sy + 19);
        cairo_line_to(cr, sx + 21, sy + 19);
        SetRgb(cr, pal::kWhite);
        cairo_stroke(cr);
      }
      cairo_set_line_width(cr, 1);
      cairo_rectangle(cr, sx - 0.5, sy - 0.5, side + 1, side + 1);
      SetRgb(cr, pal::kNight, 0.8);
      cairo_stroke(cr);
      // The label is fitted from size 11 into 36 pixels (cellW - 8).
      const std::string label = i < 16 ? std::to_string(i + 1) : "Datei";
      FitFontSize(cr, Weight::kBold, label, 11, cellW - 8, 8);
      CentredLabel(cr, label, x + cellW / 2.0, 45, pal::kWhite, 0.7);
      cairo_restore(cr);
    }
    sink.Put(sel ? "images/TexturChoiceAuswahl.png" : "images/TexturChoice.png", c);
  }
}

}  // namespace

void DrawChoices(Sink& sink, const std::vector<Pixels>& textures) {
  // Each call writes one plain and one selected strip.
  TextureStrip(sink, textures);
  LabelledStrip(sink, "images/KonzentrischChoice.png", "images/KonzentrischChoiceAuswahl.png",
                {"Sinus", "Kosinus", "Tangens"}, CurvePictogram);
  LabelledStrip(sink, "images/Pixelmanipulation-Choice.png",
                "images/Pixelmanipulation-ChoiceAuswahl.png",
                {"Kacheln", "Glasmosaik", "Verpixeln", "Sand"}, PixelPictogram);
  LabelledStrip(sink, "images/Partialtoenung_Choice.png", "images/Partialtoenung_ChoiceAuswahl.png",
                {"Streifen", "Karos", "Ringe", "Sektoren"}, TonePictogram);
}

}  // namespace art
