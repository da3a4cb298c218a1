/*
 * Implements the shared drawing helpers: colour arithmetic and gradient fills, a Canvas owning an
 * ARGB32 cairo surface and its context, conversion between cairo's premultiplied pixels and
 * straight Pixels, PNG output through libpng, font loading and text placement, rounded and glossy
 * shapes, soft shadows built on a separable box blur, and seeded random numbers with tileable
 * noise. The text helpers read process-wide font slots, so LoadFonts must succeed before SetFont
 * or CentredLabel, and FreeFonts comes last. Artwork is usually drawn on a Canvas, read out with
 * FromSurface and written with WritePng.
 */
#include "resources/artwork/paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

// ---- Colours ---------------------------------------------------------------------------------
Rgb Mix(Rgb a, Rgb b, double t) {
  // Per-channel linear interpolation: t = 0 gives a, t = 1 gives b, and t is not clamped;
  // Lighter(c, 0.5) lands halfway to white.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighter(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }
void SetRgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }
void AddStop(cairo_pattern_t* p, double at, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, alpha);
}

void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                std::initializer_list<Stop> stops) {
  // The fill consumes the current path; cairo_set_source takes its own reference, so the pattern
  // can be destroyed right after.
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (const Stop& s : stops) AddStop(g, s.at, s.colour, s.alpha);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// ---- Surfaces and output -------------------------------------------------------------------
Canvas::Canvas(int w, int h)
    : w_(w), h_(h), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      cr_(cairo_create(surface_)) {
  // BEST antialiasing applies to everything drawn through this context.
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}
Canvas::~Canvas() {
  // The context goes before the surface it draws on.
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

Pixels FromSurface(cairo_surface_t* s, int channels) {
  // Flush so pending drawing reaches pixel memory before it is read directly.
  cairo_surface_flush(s);
  Pixels p;
  p.w = cairo_image_surface_get_width(s);
  p.h = cairo_image_surface_get_height(s);
  p.channels = channels;
  // Output rows are packed at w * channels bytes, while cairo's stride can be wider.
  p.data.resize(size_t(p.w) * p.h * channels);
  const int stride = cairo_image_surface_get_stride(s);
  const uint8_t* base = cairo_image_surface_get_data(s);
  for (int y = 0; y < p.h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(base + size_t(y) * stride);
    for (int x = 0; x < p.w; ++x) {
      uint32_t v = row[x];
      // ARGB32 pixels are native 32-bit words with alpha in the top byte, so shifts read them on
      // any byte order.
      int a = v >> 24, c[3] = {int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255};
      // Undo premultiplication with rounding; clear and opaque pixels need no division. Example: a
      // = 128, stored 64 gives (16320 + 64) / 128 = 128.
      if (a > 0 && a < 255)
        for (int& k : c) k = std::min(255, (k * 255 + a / 2) / a);
      uint8_t* o = p.at(x, y);
      if (channels == 1) {
        // Only blue is kept, which equals the grey when r = g = b; alpha is dropped for 1 and 3
        // channels.
        o[0] = uint8_t(c[2]);  // grey artwork is drawn with equal channels
      } else {
        o[0] = uint8_t(c[0]), o[1] = uint8_t(c[1]), o[2] = uint8_t(c[2]);
        if (channels == 4) o[3] = uint8_t(a);
      }
    }
  }
  return p;
}

cairo_surface_t* ToSurface(const Pixels& p) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.w, p.h);
  const int stride = cairo_image_surface_get_stride(s);
  uint8_t* base = cairo_image_surface_get_data(s);
  for (int y = 0; y < p.h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(base + size_t(y) * stride);
    for (int x = 0; x < p.w; ++x) {
      const uint8_t* i = p.at(x, y);
      uint32_t r, g, b, a = 255;
      if (p.channels == 1) r = g = b = i[0];
      else r = i[0], g = i[1], b = i[2];
      if (p.channels == 4) a = i[3];
      // Premultiply with rounding: r = 200 at a = 128 gives (25600 + 127) / 255 = 100. Grey and
      // RGB input is opaque, so values pass unchanged.
      r = (r * a + 127) / 255, g = (g * a + 127) / 255, b = (b * a + 127) / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Tells cairo the memory was written directly, so later drawing from this surface sees the
  // pixels.
  cairo_surface_mark_dirty(s);
  return s;
}

bool WritePng(const Pixels& p, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "lumora-artwork: cannot write %s\n", path.c_str());
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by longjmp back to this setjmp, landing in this branch, which frees the
  // structs and closes the file.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::fprintf(stderr, "lumora-artwork: PNG error in %s\n", path.c_str());
    return false;
  }
  png_init_io(png, f);
  // Any channel count other than 1 or 3 is written as RGBA.
  const int type = p.channels == 1   ? PNG_COLOR_TYPE_GRAY
                   : p.channels == 3 ? PNG_COLOR_TYPE_RGB
                                     : PNG_COLOR_TYPE_RGB_ALPHA;
  png_set_IHDR(png, info, p.w, p.h, 8, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows go straight from the packed buffer, one at a time.
  for (int y = 0; y < p.h; ++y) png_write_row(png, p.data.data() + size_t(y) * p.w * p.channels);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Success also requires the close, which flushes buffered data.
  return std::fclose(f) == 0;
}

// ---- Text -----------------------------------------------------------------------------------
namespace {
// Process-wide FreeType state: slot 0 is regular, slot 1 bold, and gCairoFaces wraps each FT face
// for cairo.
FT_Library gFt = nullptr;
FT_Face gFaces[2] = {nullptr, nullptr};
cairo_font_face_t* gCairoFaces[2] = {nullptr, nullptr};

bool OpenFace(const std::string& file, int slot) {
  if (FT_New_Face(gFt, file.c_str(), 0, &gFaces[slot]) != 0) {
    std::fprintf(stderr, "lumora-artwork: cannot open font %s\n", file.c_str());
    return false;
  }
  gCairoFaces[slot] = cairo_ft_font_face_create_for_ft_face(gFaces[slot], 0);
  return true;
}
}  // namespace

bool LoadFonts(const std::string& regularFile, const std::string& boldFile) {
  // FreeType is initialised only on first use and reused afterwards.
  if (!gFt && FT_Init_FreeType(&gFt) != 0) return false;
  if (!OpenFace(regularFile, 0)) return false;
  // With a bold file given, opening it decides the result.
  if (!boldFile.empty()) return OpenFace(boldFile, 1);
  // Without a bold face the regular one is emboldened by FreeType.
  if (!OpenFace(regularFile, 1)) return false;
  // Slot 1 then renders the regular file with synthetic emboldening.
  cairo_ft_font_face_set_synthesize(gCairoFaces[1], CAIRO_FT_SYNTHESIZE_BOLD);
  return true;
}

void FreeFonts() {
  for (int i = 0; i < 2; ++i) {
    // Cairo faces are released before the FreeType faces they wrap and the library last; slots are
    // reset so LoadFonts can run again.
    if (gCairoFaces[i]) cairo_font_face_destroy(gCairoFaces[i]);
    if (gFaces[i]) FT_Done_Face(gFaces[i]);
    gCairoFaces[i] = nullptr, gFaces[i] = nullptr;
  }
  if (gFt) FT_Done_FreeType(gFt);
  gFt = nullptr;
}

void SetFont(cairo_t* cr, Weight weight, double pixelSize) {
  cairo_set_font_face(cr, gCairoFaces[weight == Weight::kBold ? 1 : 0]);
  cairo_set_font_size(cr, pixelSize);
  cairo_font_options_t* o = cairo_font_options_create();
  // These options are reapplied on every call; hinted metrics put text advances on whole pixels.
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

double TextWidth(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  // The advance is how far the pen moves, including side bearings, unlike the ink width
  // FitFontSize tests.
  return e.x_advance;
}

double FitFontSize(cairo_t* cr, Weight weight, const std::string& utf8, double maxSize,
                   double width, double minSize) {
  double size = maxSize;
  // Steps down by 0.5 until the ink width fits or the size no longer exceeds minSize: maxSize 20
  // and minSize 8 tries 20, 19.5, … and returns 8 if nothing fits. The chosen size stays set on
  // cr.
  for (; size > minSize; size -= 0.5) {
    SetFont(cr, weight, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8.c_str(), &e);
    if (e.width <= width) break;
  }
  SetFont(cr, weight, size);
  return size;
}

void CentredLabel(cairo_t* cr, const std::string& utf8, double cx, double cy, Rgb colour,
                  double shadowAlpha) {
  cairo_text_extents_t e, cap;
  cairo_text_extents(cr, utf8.c_str(), &e);
  cairo_text_extents(cr, "H", &cap);
  // Whole pixels keep the glyph stems crisp.
  const double x = std::round(cx - e.width / 2 - e.x_bearing);
  // y is the baseline: "H" with height 10 has y_bearing -10, so the baseline sits at cy + 5 and
  // capitals centre on cy. x subtracts x_bearing so the ink, not the pen origin, is centred.
  const double y = std::round(cy - cap.y_bearing / 2);
  if (shadowAlpha > 0) {
    cairo_surface_t* target = cairo_get_target(cr);
    // The shadow mask spans the whole target, so cr must draw on an image surface; the shadow lies
    // one pixel lower, blurred with radius 1.5 rounded to 2.
    SoftShadow(cr, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target),
               0, 1, 1.5, shadowAlpha, [&](cairo_t* s) {
                 cairo_move_to(s, x, y);
                 cairo_show_text(s, utf8.c_str());
               });
  }
  SetRgb(cr, colour);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, utf8.c_str());
}

// ---- Shapes and shading ----------------------------------------------------------------------
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Radius clamped to half the shorter side: w 20, h 10, r 8 becomes 5, a pill.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void SoftShadow(cairo_t* cr, int w, int h, double dx, double dy, double radius, double alpha,
                const std::function<void(cairo_t*)>& draw) {
  // An A8 mask the size of the target; copying cr's transform and font state makes draw() land
  // exactly where it would on cr.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* m = cairo_create(mask);
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  cairo_set_matrix(m, &ctm);
  cairo_set_font_face(m, cairo_get_font_face(cr));
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_get_font_options(cr, o);
  cairo_set_font_options(m, o);
  cairo_font_options_destroy(o);
  cairo_matrix_t fm;
  cairo_get_font_matrix(cr, &fm);
  cairo_set_font_matrix(m, &fm);
  cairo_set_source_rgba(m, 0, 0, 0, 1);
  draw(m);
  // Fills shapes draw() left as a path; text shown inside draw() is already painted.
  cairo_fill(m);
  cairo_destroy(m);
  BlurSurface(mask, int(std::lround(radius)));
  cairo_save(cr);
  // Identity so dx, dy and the mask are in device pixels; new_path drops any path pending on cr,
  // so callers build paths after this call.
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, alpha);
  cairo_mask_surface(cr, mask, dx, dy);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

void GlossyRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top,
                       Rgb bottom, double gloss) {
  cairo_save(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(g, 0, top);
  AddStop(g, 1, bottom);
  RoundedRect(cr, x, y, w, h, r);
  cairo_set_source(cr, g);
  // Keeping the outline for the clip stops the gloss from spilling past the rounded corners; the
  // restore removes the clip.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_clip(cr);
  // Upper gloss: a soft white sheen fading out before the middle.
  cairo_pattern_t* s = cairo_pattern_create_linear(0, y, 0, y + h * 0.55);
  cairo_pattern_add_color_stop_rgba(s, 0, 1, 1, 1, gloss);
  cairo_pattern_add_color_stop_rgba(s, 1, 1, 1, 1, 0.0);
  RoundedRect(cr, x + 1, y + 1, w - 2, h * 0.55, std::max(0.0, r - 1));
  cairo_set_source(cr, s);
  cairo_fill(cr);
  cairo_pattern_destroy(s);
  cairo_restore(cr);
  // Inner top highlight and dark rim.
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  // Inset 1.5 and stroked at width 1, so with whole-number x and y the highlight sits on pixel
  // centres; its gradient fades out by mid-height.
  RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, std::max(0.0, r - 1.5));
  cairo_pattern_t* hl = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(hl, 0, 1, 1, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(hl, 0.5, 1, 1, 1, 0.0);
  cairo_set_source(cr, hl);
  cairo_stroke(cr);
  cairo_pattern_destroy(hl);
  // Pixel-centred rim in the bottom colour darkened by 45 percent.
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  SetRgb(cr, Darker(bottom, 0.45), 0.9);
  cairo_stroke(cr);
  cairo_restore(cr);
}

namespace {
// One box pass along rows (step 1) or columns; zero outside the surface.
void BoxPass(uint8_t* data, int w, int h, int stride, int bpp, int radius, bool horizontal) {
  const int n = horizontal ? w : h, lines = horizontal ? h : w;
  std::vector<int> src(n);
  const int div = 2 * radius + 1;
  for (int line = 0; line < lines; ++line) {
    for (int c = 0; c < bpp; ++c) {
      auto px = [&](int i) -> uint8_t& {
        return horizontal ? data[size_t(line) * stride + size_t(i) * bpp + c]
                          : data[size_t(i) * stride + size_t(line) * bpp + c];
      };
      // The line is copied first because results overwrite the same memory while the window still
      // needs originals.
      for (int i = 0; i < n; ++i) src[i] = px(i);
      int sum = 0;
      // Sum for pixel 0 covers samples 0..radius; samples beyond either end count as zero.
      for (int i = 0; i <= std::min(radius, n - 1); ++i) sum += src[i];
      for (int i = 0; i < n; ++i) {
        // Rounded mean of the window i - radius .. i + radius; div includes the zeros past the
        // ends, so borders darken. Radius 1 on 0, 90, 0 gives 30, 30, 30.
        px(i) = uint8_t((sum + div / 2) / div);
        // Slide the window: add the sample entering on the right, drop the one leaving on the
        // left.
        int add = i + radius + 1, sub = i - radius;
        if (add < n) sum += src[add];
        if (sub >= 0) sum -= src[sub];
      }
    }
  }
}
}  // namespace

void BlurSurface(cairo_surface_t* s, int radius) {
  if (radius <= 0) return;
  cairo_surface_flush(s);
  // A8 is one byte per pixel; any other format is treated as four.
  const int bpp = cairo_image_surface_get_format(s) == CAIRO_FORMAT_A8 ? 1 : 4;
  uint8_t* d = cairo_image_surface_get_data(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  // Three horizontal-then-vertical box passes; repeating the box approaches a Gaussian.
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(d, w, h, stride, bpp, radius, true);
    BoxPass(d, w, h, stride, bpp, radius, false);
  }
  cairo_surface_mark_dirty(s);
}

// ---- Randomness and noise -------------------------------------------------------------------
uint64_t Rng::Next() {
  // Each call advances the state by a constant and scrambles it, so a seed always yields the same
  // sequence.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// The top 53 bits scaled into [0, 1).
double Rng::Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
// Modulo of the range size: Int(1, 6) yields 1..6.
int Rng::Int(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }

TileNoise::TileNoise(int periodX, int periodY, uint64_t seed)
    : px_(std::max(1, periodX)), py_(std::max(1, periodY)), v_(size_t(px_) * py_) {
  Rng rng(seed);
  for (double& v : v_) v = rng.Range(-1, 1);
}

double TileNoise::At(double x, double y) const {
  const double fx = std::floor(x), fy = std::floor(y);
  const double tx = x - fx, ty = y - fy;
  // Smoothstep weights flatten the slope at lattice points: tx = 0.5 gives 0.5, tx = 0.25 gives
  // 0.15625.
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  // Also wraps negatives: v = -1, p = 4 gives 3, so the pattern repeats both ways.
  auto wrap = [](long v, int p) { return int(((v % p) + p) % p); };
  const int x0 = wrap(long(fx), px_), x1 = wrap(long(fx) + 1, px_);
  const int y0 = wrap(long(fy), py_), y1 = wrap(long(fy) + 1, py_);
  auto v = [&](int i, int j) { return v_[size_t(j) * px_ + i]; };
  const double a = v(x0, y0) + (v(x1, y0) - v(x0, y0)) * sx;
  const double b = v(x0, y1) + (v(x1, y1) - v(x0, y1)) * sx;
  return a + (b - a) * sy;
}

TileFbm::TileFbm(int w, int h, int cellsX, int cellsY, int octaves, uint64_t seed, double gain)
    : w_(w), h_(h), gain_(gain) {
  for (int o = 0; o < octaves; ++o) {
    // Octave o has cellsX << o cells, e.g. 4, 8, 16; whole counts keep each octave tileable over
    // the same tile.
    cx_.push_back(cellsX << o);
    cy_.push_back(cellsY << o);
    octaves_.emplace_back(cx_.back(), cy_.back(), seed * 7919 + o * 104729 + 1);
  }
}

double TileFbm::At(double px, double py) const {
  double sum = 0, amp = 1, norm = 0;
  for (size_t o = 0; o < octaves_.size(); ++o) {
    // px = w maps to cx_[o], exactly one period of that octave.
    sum += amp * octaves_[o].At(px / w_ * cx_[o], py / h_ * cy_[o]);
    norm += amp;
    amp *= gain_;
  }
  // Dividing by the amplitude sum keeps the result in range: three octaves at gain 0.5 divide by
  // 1.75.
  return sum / norm;
}

}  // namespace art
