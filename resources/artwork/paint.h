// Shared drawing helpers of the artwork generator: surfaces, PNG output, palette, text, shading,
// a seeded random generator and tileable noise. Everything here is deterministic.
#pragma once

#include <initializer_list>

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

// ---- Colours -------------------------------------------------------------------------------
struct Rgb {
  double r, g, b;
};
constexpr Rgb Hex(uint32_t v) {
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);  // towards white
Rgb Darker(Rgb c, double t);   // towards black
void SetRgb(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double at, Rgb c, double alpha = 1.0);
struct Stop {
  double at;
  Rgb colour;
  double alpha = 1.0;
};
// Fills the current path with a linear gradient from (x0, y0) to (x1, y1).
void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                std::initializer_list<Stop> stops);

// The one palette of the program: deep blue-grey surfaces, teal controls, warm accents.
namespace pal {
constexpr Rgb kNight = Hex(0x0c1820);     // deepest surface, never pure black
constexpr Rgb kDeep = Hex(0x132731);      // window background
constexpr Rgb kSlate = Hex(0x1e3a47);     // raised panels
constexpr Rgb kSlateLight = Hex(0x2d5566);
constexpr Rgb kTeal = Hex(0x1b6d77);      // buttons
constexpr Rgb kTealDark = Hex(0x0e4048);
constexpr Rgb kTealLight = Hex(0x45b3b5);
constexpr Rgb kCyan = Hex(0x7fe3e0);      // glints and progress
constexpr Rgb kBlue = Hex(0x2b6cb0);      // plain option buttons
constexpr Rgb kBlueDark = Hex(0x163a66);
constexpr Rgb kRed = Hex(0xc23b32);       // selected option buttons
constexpr Rgb kRedDark = Hex(0x6e1712);
constexpr Rgb kAmber = Hex(0xf2a93b);
constexpr Rgb kGreen = Hex(0x3fa34d);
constexpr Rgb kWhite = Hex(0xffffff);
constexpr Rgb kPaper = Hex(0xfbf8ef);
constexpr Rgb kInk = Hex(0x1a1a1a);
}  // namespace pal

// ---- Surfaces and output -------------------------------------------------------------------
// An ARGB32 cairo surface with its context; released on destruction.
class Canvas {
 public:
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int w() const { return w_; }
  int h() const { return h_; }

 private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Straight (not premultiplied) 8-bit pixels with 1 (grey), 3 (RGB) or 4 (RGBA) channels.
struct Pixels {
  int w = 0, h = 0, channels = 4;
  std::vector<uint8_t> data;
  uint8_t* at(int x, int y) { return &data[(size_t(y) * w + x) * channels]; }
  const uint8_t* at(int x, int y) const { return &data[(size_t(y) * w + x) * channels]; }
};

Pixels FromSurface(cairo_surface_t* s, int channels);  // unpremultiplies; drops alpha for 1/3
cairo_surface_t* ToSurface(const Pixels& p);           // new ARGB32 surface, caller destroys
bool WritePng(const Pixels& p, const std::string& path);

// ---- Text -----------------------------------------------------------------------------------
enum class Weight { kRegular, kBold };
bool LoadFonts(const std::string& regularFile, const std::string& boldFile);
void FreeFonts();
void SetFont(cairo_t* cr, Weight weight, double pixelSize);
double TextWidth(cairo_t* cr, const std::string& utf8);
// Largest size not above maxSize at which the text fits into width (never below minSize).
double FitFontSize(cairo_t* cr, Weight weight, const std::string& utf8, double maxSize,
                   double width, double minSize = 8);
// Draws text centred on cx with its cap height centred on cy, with a soft dark shadow when
// shadowAlpha > 0 so white labels stay readable on any surface.
void CentredLabel(cairo_t* cr, const std::string& utf8, double cx, double cy, Rgb colour,
                  double shadowAlpha = 0.55);

// ---- Shapes and shading ----------------------------------------------------------------------
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Paints a soft black shadow of what draw() fills (blurred by radius, offset by dx, dy), under
// whatever is drawn next. w, h: size of the target surface.
void SoftShadow(cairo_t* cr, int w, int h, double dx, double dy, double radius, double alpha,
                const std::function<void(cairo_t*)>& draw);
// A glossy lozenge: vertical gradient from top to bottom colour, an inner highlight on the upper
// half and a thin darker rim.
void GlossyRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top,
                       Rgb bottom, double gloss = 0.28);

// Blurs an A8 or ARGB32 surface in place (three box passes approximate a Gaussian).
void BlurSurface(cairo_surface_t* s, int radius);

// ---- Randomness and noise -----------------------------------------------------------------------
// Small seeded generator (splitmix64): the same seed gives the same artwork everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  double Uniform();                            // [0, 1)
  double Range(double a, double b) { return a + (b - a) * Uniform(); }
  int Int(int lo, int hi);                     // both ends included

 private:
  uint64_t state_;
};

// Value noise that repeats every periodX x periodY lattice cells; x, y in lattice units.
class TileNoise {
 public:
  TileNoise(int periodX, int periodY, uint64_t seed);
  double At(double x, double y) const;  // about [-1, 1], smooth
 private:
  int px_, py_;
  std::vector<double> v_;
};

// Fractal sum of tileable octaves over a tile of w x h pixels, base cells across the tile.
class TileFbm {
 public:
  TileFbm(int w, int h, int cellsX, int cellsY, int octaves, uint64_t seed, double gain = 0.5);
  double At(double px, double py) const;  // about [-1, 1]
 private:
  int w_, h_;
  std::vector<TileNoise> octaves_;
  std::vector<int> cx_, cy_;
  double gain_;
};

}  // namespace art
