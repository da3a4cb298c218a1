// The default picture: a sunny, detailed and deliberately asymmetric landscape, so that every
// distortion, mirror and colour filter has straight lines, stripes, checks and colours to act on.
#include <cmath>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "resources/artwork/parts.h"

namespace art {
namespace {

// kWaterline is the lake's top edge and the axis its reflection is mirrored about.
constexpr int kW = 1600, kH = 1200;
constexpr double kWaterline = 835;

void Sky(cairo_t* cr) {
  // Gradient ends at y = 700; below it cairo pads with the last stop colour.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 700);
  AddStop(g, 0, Hex(0x1f5fb8));
  AddStop(g, 0.6, Hex(0x6fb2e8));
  AddStop(g, 1, Hex(0xd8eef6));
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Glow, rays and disc all centre on this point.
  const double sx = 330, sy = 220;
  // Glow between radius 40 and 520, painted over the whole sky and fading to clear.
  cairo_pattern_t* glow = cairo_pattern_create_radial(sx, sy, 40, sx, sy, 520);
  AddStop(glow, 0, Hex(0xfff6c8), 0.9);
  AddStop(glow, 0.3, Hex(0xffe9a0), 0.35);
  AddStop(glow, 1, Hex(0xffe9a0), 0.0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  // Sun rays, then the disc.
  cairo_save(cr);
  cairo_translate(cr, sx, sy);
  // cairo_rotate accumulates, so wedge i points (i + 1) sixteenths of a turn round; all wedges
  // make one path filled once at low alpha, and the restore undoes the turns before the disc.
  for (int i = 0; i < 16; ++i) {
    cairo_rotate(cr, 2 * M_PI / 16);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 300, -18);
    cairo_line_to(cr, 300, 18);
    cairo_close_path(cr);
  }
  SetRgb(cr, Hex(0xfff4c0), 0.12);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_arc(cr, sx, sy, 72, 0, 2 * M_PI);
  SetRgb(cr, Hex(0xfff3a8));
  cairo_fill(cr);
}

void Cloud(cairo_t* cr, double x, double y, double s, uint64_t seed) {
  // Seeded per cloud, so each keeps its shape across runs yet differs from the others.
  Rng rng(seed);
  struct Puff { double dx, dy, r; };
  std::vector<Puff> puffs;
  for (int i = 0; i < 9; ++i)
    puffs.push_back({rng.Range(-1.4, 1.4) * s, rng.Range(-0.35, 0.15) * s, rng.Range(0.35, 0.6) * s});
  // Layer 0 draws every puff grey at full size, layer 1 white at 85 percent shifted up and left,
  // leaving a grey rim at the lower right as shade.
  for (int layer = 0; layer < 2; ++layer)
    for (const Puff& p : puffs) {
      cairo_arc(cr, x + p.dx + (layer ? -p.r * 0.12 : 0), y + p.dy - (layer ? p.r * 0.15 : 0),
                p.r * (layer ? 0.85 : 1), 0, 2 * M_PI);
      if (layer == 0) SetRgb(cr, Hex(0xc9d6e2));
      else SetRgb(cr, Hex(0xffffff), 0.95);
      cairo_fill(cr);
    }
}

void Mountains(cairo_t* cr) {
  const double peaks[][2] = {{0, 620},   {120, 540}, {260, 600}, {430, 470}, {560, 560},
                             {700, 500}, {860, 610}, {1010, 520}, {1130, 585}, {1290, 455},
                             {1440, 560}, {1600, 510}};
  // Closed along y = 720 below all peaks; the hills cover that edge.
  cairo_move_to(cr, 0, 720);
  for (auto& p : peaks) cairo_line_to(cr, p[0], p[1]);
  cairo_line_to(cr, 1600, 720);
  cairo_close_path(cr);
  FillLinear(cr, 0, 450, 0, 720, {{0, Hex(0x6f86ab)}, {1, Hex(0x9fb6cf)}});
  // Snow caps on the higher peaks.
  for (auto& p : peaks) {
    // Smaller y is higher, so only peaks with y ≤ 530 get snow. d grows with height: a peak at 455
    // gives d = 85 and its cap reaches 51 down the axis.
    if (p[1] > 530) continue;
    const double d = 540 - p[1];
    cairo_move_to(cr, p[0], p[1]);
    cairo_line_to(cr, p[0] + d * 0.9, p[1] + d * 0.55);
    cairo_line_to(cr, p[0] + d * 0.35, p[1] + d * 0.45);
    cairo_line_to(cr, p[0], p[1] + d * 0.6);
    cairo_line_to(cr, p[0] - d * 0.4, p[1] + d * 0.42);
    cairo_line_to(cr, p[0] - d * 0.85, p[1] + d * 0.55);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0xf4f8fb));
    cairo_fill(cr);
  }
}

void Hill(cairo_t* cr, double y0, const std::vector<double>& ys, Rgb top, Rgb bottom,
          double bottomY) {
  // Heights are spread evenly: nine of them give step 1600 / 8 = 200.
  const double step = double(kW) / (ys.size() - 1);
  cairo_move_to(cr, 0, bottomY);
  cairo_line_to(cr, 0, ys[0]);
  for (size_t i = 1; i < ys.size(); ++i) {
    const double x0 = (i - 1) * step, x1 = i * step;
    // Control points half a step in at the end heights make every sample a flat crest or trough
    // joined by S-curves.
    cairo_curve_to(cr, x0 + step / 2, ys[i - 1], x1 - step / 2, ys[i], x1, ys[i]);
  }
  cairo_line_to(cr, kW, bottomY);
  cairo_close_path(cr);
  FillLinear(cr, 0, y0, 0, bottomY, {{0, top}, {1, bottom}});
}

// A checkered field in perspective on the left hill.
void Fields(cairo_t* cr) {
  // Field corners: far edge tl–tr, near edge bl–br, with bl past the left border.
  const double tl[2] = {70, 700}, tr[2] = {470, 690}, br[2] = {560, 860}, bl[2] = {-40, 880};
  auto lerp = [](const double* a, const double* b, double t, double* o) {
    o[0] = a[0] + (b[0] - a[0]) * t, o[1] = a[1] + (b[1] - a[1]) * t;
  };
  const int nu = 8, nv = 6;
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      // Rows shrink towards the far edge.
      auto v = [&](int k) { double t = double(k) / nv; return t * t * 0.45 + t * 0.55; };
      double p[4][2], l0[2], r0[2], l1[2], r1[2];
      // Bilinear corners: left and right edge points per row, then columns across between them.
      lerp(tl, bl, v(j), l0), lerp(tr, br, v(j), r0), lerp(tl, bl, v(j + 1), l1), lerp(tr, br, v(j + 1), r1);
      lerp(l0, r0, double(i) / nu, p[0]), lerp(l0, r0, double(i + 1) / nu, p[1]);
      lerp(l1, r1, double(i + 1) / nu, p[2]), lerp(l1, r1, double(i) / nu, p[3]);
      cairo_move_to(cr, p[0][0], p[0][1]);
      for (int k = 1; k < 4; ++k) cairo_line_to(cr, p[k][0], p[k][1]);
      cairo_close_path(cr);
      // Parity of i + j alternates the two crop colours like a chessboard.
      const bool odd = (i + j) % 2;
      SetRgb(cr, odd ? Hex(0xe9c94a) : Hex(0x5b9e3a));
      // Preserving the quad lets the outline be stroked after the fill.
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1.5);
      SetRgb(cr, Hex(0x3d6b25), 0.6);
      cairo_stroke(cr);
    }
}

void House(cairo_t* cr, double x, double base, double w, double h, Rgb wall, Rgb roof) {
  cairo_rectangle(cr, x, base - h, w, h);
  SetRgb(cr, wall);
  cairo_fill(cr);
  cairo_rectangle(cr, x + w * 0.6, base - h, w * 0.4, h);  // side in shade
  SetRgb(cr, Darker(wall, 0.18));
  cairo_fill(cr);
  // Roof overhangs the wall by 8 percent each side and rises 0.75 h.
  cairo_move_to(cr, x - w * 0.08, base - h);
  cairo_line_to(cr, x + w * 0.3, base - h - h * 0.75);
  cairo_line_to(cr, x + w * 1.08, base - h - h * 0.75);
  cairo_line_to(cr, x + w * 1.08, base - h);
  cairo_close_path(cr);
  SetRgb(cr, roof);
  cairo_fill(cr);
  // Lighter front gable drawn over the roof.
  cairo_move_to(cr, x - w * 0.08, base - h);
  cairo_line_to(cr, x + w * 0.3, base - h - h * 0.75);
  cairo_line_to(cr, x + w * 0.68, base - h);
  cairo_close_path(cr);
  SetRgb(cr, Lighter(roof, 0.15));
  cairo_fill(cr);
  // Windows with crosses, and a door.
  const double ww = w * 0.16, wh = h * 0.22;
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 3; ++k) {
      const double wx = x + w * (0.1 + k * 0.28), wy = base - h + h * (0.15 + r * 0.38);
      // The lower middle slot is left free for the door.
      if (r == 1 && k == 1) continue;
      cairo_rectangle(cr, wx, wy, ww, wh);
      SetRgb(cr, Hex(0x2b4f6e));
      cairo_fill(cr);
      // Pale top-left pane as a reflection, then frame and cross stroked white.
      cairo_rectangle(cr, wx + 1, wy + 1, ww / 2 - 1.5, wh / 2 - 1.5);
      SetRgb(cr, Hex(0xa8d4f0), 0.8);
      cairo_fill(cr);
      cairo_set_line_width(cr, 2);
      cairo_rectangle(cr, wx, wy, ww, wh);
      cairo_move_to(cr, wx + ww / 2, wy);
      cairo_line_to(cr, wx + ww / 2, wy + wh);
      cairo_move_to(cr, wx, wy + wh / 2);
      cairo_line_to(cr, wx + ww, wy + wh / 2);
      SetRgb(cr, pal::kWhite);
      cairo_stroke(cr);
    }
  cairo_rectangle(cr, x + w * 0.38, base - h * 0.38, w * 0.18, h * 0.38);
  SetRgb(cr, Hex(0x6b3d1f));
  cairo_fill(cr);
}

void RoundTree(cairo_t* cr, double x, double base, double s, uint64_t seed) {
  cairo_rectangle(cr, x - s * 0.08, base - s * 0.9, s * 0.16, s * 0.9);
  SetRgb(cr, Hex(0x6a4426));
  cairo_fill(cr);
  Rng rng(seed);
  // Seven seeded blobs around a point 1.2 s above the base, each a random mix of two greens.
  for (int i = 0; i < 7; ++i) {
    const double dx = rng.Range(-0.4, 0.4) * s, dy = rng.Range(-0.35, 0.3) * s;
    cairo_arc(cr, x + dx, base - s * 1.2 + dy, s * rng.Range(0.35, 0.5), 0, 2 * M_PI);
    SetRgb(cr, Mix(Hex(0x2f6e2a), Hex(0x5aa33f), rng.Uniform()));
    cairo_fill(cr);
  }
}

void Conifer(cairo_t* cr, double x, double base, double s) {
  cairo_rectangle(cr, x - s * 0.06, base - s * 0.25, s * 0.12, s * 0.25);
  SetRgb(cr, Hex(0x5a3a22));
  cairo_fill(cr);
  for (int k = 0; k < 3; ++k) {
    // Each tier sits 0.28 s higher and 0.1 s narrower per side; its right half is overdrawn darker
    // as shade.
    const double y = base - s * 0.2 - k * s * 0.28, w = s * (0.45 - k * 0.1);
    cairo_move_to(cr, x - w, y);
    cairo_line_to(cr, x, y - s * 0.5);
    cairo_line_to(cr, x + w, y);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0x1f5a33));
    cairo_fill(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - s * 0.5);
    cairo_line_to(cr, x + w, y);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0x174528));
    cairo_fill(cr);
  }
}

// A hot-air balloon with eight vertical gores in three colours.
void Balloon(cairo_t* cr, double cx, double cy, double r) {
  auto envelope = [&](cairo_t* c) {
    cairo_move_to(c, cx - r * 0.32, cy + r * 1.15);
    cairo_curve_to(c, cx - r * 1.1, cy + r * 0.5, cx - r * 1.15, cy - r * 0.2, cx - r, cy - r * 0.35);
    cairo_arc(c, cx, cy - r * 0.35, r, M_PI, 2 * M_PI);
    cairo_curve_to(c, cx + r * 1.15, cy - r * 0.2, cx + r * 1.1, cy + r * 0.5, cx + r * 0.32,
                   cy + r * 1.15);
    cairo_close_path(c);
  };
  cairo_save(cr);
  envelope(cr);
  // Clipping to the envelope shapes the straight stripes and shade; the restore drops it before
  // ropes and basket.
  cairo_clip(cr);
  const Rgb gores[] = {Hex(0xd9342b), Hex(0xf4c430), Hex(0x2a6fc9)};
  for (int k = 0; k < 8; ++k) {
    // Gore boundaries follow the sphere: x = cx + r * sin(angle).
    const double a0 = -M_PI / 2 + k * M_PI / 8, a1 = a0 + M_PI / 8;
    // Stripe edges at r * 1.2 * sin(angle): equal angle steps give narrow stripes at the sides,
    // wide ones mid; the 1.2 covers curves bulging to 1.15 r, and height 4 r overshoots top and
    // bottom.
    cairo_rectangle(cr, cx + r * 1.2 * std::sin(a0), cy - 2 * r, r * 1.2 * (std::sin(a1) - std::sin(a0)), 4 * r);
    // Eight stripes cycle three colours, so stripe k matches stripe k + 3.
    SetRgb(cr, gores[k % 3]);
    cairo_fill(cr);
  }
  // Offset radial shade: white highlight upper left, clear by mid-radius, darkening to the rim.
  cairo_pattern_t* shade = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.7, r * 0.1, cx, cy, r * 1.5);
  AddStop(shade, 0, pal::kWhite, 0.45);
  AddStop(shade, 0.5, pal::kWhite, 0.0);
  AddStop(shade, 1, Hex(0x000000), 0.45);
  cairo_set_source(cr, shade);
  cairo_paint(cr);
  cairo_pattern_destroy(shade);
  cairo_restore(cr);
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, cx - r * 0.3, cy + r * 1.15);
  cairo_line_to(cr, cx - r * 0.17, cy + r * 1.5);
  cairo_move_to(cr, cx + r * 0.3, cy + r * 1.15);
  cairo_line_to(cr, cx + r * 0.17, cy + r * 1.5);
  SetRgb(cr, Hex(0x4a3a2a));
  cairo_stroke(cr);
  // Corner radius 4 is fixed, not scaled with r; three slats are stroked over the basket.
  RoundedRect(cr, cx - r * 0.2, cy + r * 1.5, r * 0.4, r * 0.28, 4);
  SetRgb(cr, Hex(0x8b5a2b));
  cairo_fill(cr);
  cairo_set_line_width(cr, 1.5);
  for (int i = 1; i < 4; ++i) {
    cairo_move_to(cr, cx - r * 0.2 + i * r * 0.1, cy + r * 1.5);
    cairo_line_to(cr, cx - r * 0.2 + i * r * 0.1, cy + r * 1.78);
  }
  SetRgb(cr, Hex(0x5e3b1a));
  cairo_stroke(cr);
}

void LakeShape(cairo_t* cr) {
  // Top edge stays within 4 px of the waterline from x = 760 to the right border.
  cairo_move_to(cr, 760, kWaterline);
  cairo_curve_to(cr, 900, kWaterline - 2, 1300, kWaterline - 4, 1600, kWaterline);
  cairo_line_to(cr, 1600, 1090);
  cairo_curve_to(cr, 1400, 1130, 1050, 1090, 900, 1010);
  cairo_curve_to(cr, 820, 960, 700, 880, 760, kWaterline);
  cairo_close_path(cr);
}

// Painted back to front; each call covers parts of earlier ones.
void Scene(cairo_t* cr) {
  Sky(cr);
  Cloud(cr, 720, 170, 70, 1);
  Cloud(cr, 1010, 110, 50, 2);
  Cloud(cr, 1420, 250, 80, 3);
  Cloud(cr, 560, 330, 45, 4);
  Mountains(cr);
  Hill(cr, 640, {700, 660, 690, 720, 700, 740, 760, 720, 690}, Hex(0x86b85a), Hex(0x4e8a31), kH);
  Fields(cr);
  // This hill covers the near side of the fields.
  Hill(cr, 760, {900, 860, 800, 790, 830, 840, 850, 845, 860}, Hex(0x6aa845), Hex(0x3f7a2a), kH);
  // Village on the middle hill.
  House(cr, 520, 812, 90, 70, Hex(0xf2e6cf), Hex(0xb5402f));
  House(cr, 640, 800, 70, 60, Hex(0xe7c68f), Hex(0x8f3a2a));
  House(cr, 740, 822, 110, 80, Hex(0xfafafa), Hex(0xc4512f));
  Conifer(cr, 880, 835, 110);
  Conifer(cr, 930, 838, 80);
  Balloon(cr, 1190, 330, 105);
  Balloon(cr, 1450, 560, 32);
}

void Foreground(cairo_t* cr) {
  // Painted after the lake, so this hill covers its lower left.
  Hill(cr, 960, {1120, 1060, 1010, 990, 1040, 1120, 1160, 1180, 1200}, Hex(0x5f9e38), Hex(0x2f6320),
       kH);
  // A path from the lower left corner up to the village.
  cairo_move_to(cr, 40, 1200);
  cairo_curve_to(cr, 240, 1040, 420, 980, 600, 820);
  cairo_line_to(cr, 625, 822);
  cairo_curve_to(cr, 480, 1000, 360, 1080, 260, 1200);
  cairo_close_path(cr);
  SetRgb(cr, Hex(0xcfae7a));
  cairo_fill(cr);
  RoundTree(cr, 140, 1010, 120, 5);
  RoundTree(cr, 330, 930, 80, 6);
  Conifer(cr, 450, 1060, 170);
  RoundTree(cr, 1520, 1150, 140, 7);
  // Grass blades and flowers.
  Rng rng(9);
  cairo_set_line_width(cr, 2);
  for (int i = 0; i < 1400; ++i) {
    const double x = rng.Range(0, kW), y = rng.Range(1040, kH);
    if (x > 880 && y < 1100) continue;  // keep the lake shore clean
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rng.Range(-5, 5), y - rng.Range(8, 22));
    SetRgb(cr, Mix(Hex(0x2c5e1c), Hex(0x8cc65a), rng.Uniform()), 0.9);
    cairo_stroke(cr);
  }
  const Rgb flowers[] = {Hex(0xe84a5f), Hex(0xffd23f), Hex(0xffffff), Hex(0x9b5de5)};
  for (int i = 0; i < 220; ++i) {
    // Flowers stay left of x = 860, cycling four colours.
    const double x = rng.Range(0, 860), y = rng.Range(1060, kH);
    cairo_arc(cr, x, y, rng.Range(2.5, 5), 0, 2 * M_PI);
    SetRgb(cr, flowers[i % 4]);
    cairo_fill(cr);
  }
}

void Lake(cairo_t* cr, cairo_surface_t* above) {
  cairo_save(cr);
  // Water, reflection, tint and sparkles all stay inside this clip.
  LakeShape(cr);
  cairo_clip(cr);
  SetRgb(cr, Hex(0x2c6e9e));
  cairo_paint(cr);
  // Mirror image of everything above the waterline, broken up by ripples.
  Rng rng(11);
  // Reflection in 3 px strips down to y = 1110, each with its own sideways shift.
  for (double y = kWaterline; y < 1110; y += 3) {
    // Shift grows with depth: up to ±4 px at y = 1035, none at the waterline.
    const double wobble = rng.Range(-4, 4) * (y - kWaterline) / 200;
    cairo_save(cr);
    cairo_rectangle(cr, 0, y, kW, 3);
    cairo_clip(cr);
    // Translate then flip maps source row s to 2 * kWaterline - s: the strip at y = 900 shows row
    // 770 of above.
    cairo_translate(cr, wobble, 2 * kWaterline);
    cairo_scale(cr, 1, -1);
    cairo_set_source_surface(cr, above, 0, 0);
    cairo_paint_with_alpha(cr, 0.62);
    cairo_restore(cr);
  }
  // Depth tint: faint at the waterline, darker and more opaque by 1100.
  cairo_pattern_t* depth = cairo_pattern_create_linear(0, kWaterline, 0, 1100);
  AddStop(depth, 0, Hex(0x3c88b8), 0.15);
  AddStop(depth, 1, Hex(0x143c5e), 0.55);
  cairo_set_source(cr, depth);
  cairo_paint(cr);
  cairo_pattern_destroy(depth);
  cairo_set_line_width(cr, 2);
  // rng continues from the strips, so changing their count moves the sparkles.
  for (int i = 0; i < 90; ++i) {
    const double x = rng.Range(760, kW), y = rng.Range(kWaterline + 6, 1100), l = rng.Range(15, 60);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + l, y);
    SetRgb(cr, pal::kWhite, rng.Range(0.15, 0.4));
    cairo_stroke(cr);
  }
  // The clip ends here; the boat is drawn over the lake unclipped.
  cairo_restore(cr);
  // A little sailing boat on the lake.
  cairo_move_to(cr, 1230, 950);
  cairo_line_to(cr, 1330, 950);
  cairo_line_to(cr, 1310, 972);
  cairo_line_to(cr, 1250, 972);
  cairo_close_path(cr);
  SetRgb(cr, Hex(0x7a3b1e));
  cairo_fill(cr);
  cairo_move_to(cr, 1282, 945);
  cairo_line_to(cr, 1282, 860);
  cairo_line_to(cr, 1325, 940);
  cairo_close_path(cr);
  SetRgb(cr, pal::kWhite);
  cairo_fill(cr);
  cairo_move_to(cr, 1276, 945);
  cairo_line_to(cr, 1276, 875);
  cairo_line_to(cr, 1240, 940);
  cairo_close_path(cr);
  SetRgb(cr, Hex(0xe84a3f));
  cairo_fill(cr);
}

bool WriteJpeg(const Pixels& rgb, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "lumora-artwork: cannot write %s\n", path.c_str());
    return false;
  }
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // With libjpeg's standard error manager a compression error exits the process instead of
  // returning false.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = rgb.w;
  c.image_height = rgb.h;
  // Rows must be packed 3-channel RGB, as FromSurface with 3 channels produces.
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    // libjpeg wants a non-const row; rows are packed, so at(0, y) starts row y.
    JSAMPROW row = const_cast<uint8_t*>(rgb.at(0, int(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(f) == 0;
}

}  // namespace

bool DrawDefaultPicture(const std::string& jpegPath) {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  // Order matters: scene, lake reflecting a snapshot of it, then foreground over both.
  Scene(cr);
  {
    // Lake draws into c, so the reflection reads this copy; the scope frees it once Lake returns.
    Canvas above(kW, kH);
    cairo_set_source_surface(above.cr(), c.surface(), 0, 0);
    cairo_paint(above.cr());
    Lake(cr, above.surface());
  }
  Foreground(cr);
  // Three channels drop alpha; the sky paint covers the whole canvas, so nothing is transparent.
  return WriteJpeg(FromSurface(c.surface(), 3), jpegPath);
}

}  // namespace art
