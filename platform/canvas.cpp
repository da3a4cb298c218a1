// The software canvas: drawing state, Cls, Plot, DrawRect and image drawing.
//
// Pixel positions: pixel (i, j) covers [i, i+1) x [j, j+1). Edges given as floats are rounded to
// the nearest pixel edge (floor(v + 0.5)), so DrawRect(x, y, w, h) fills the columns
// round(x) .. round(x + w) - 1 (a negative size extends to the left / upwards) and Plot(x, y) is
// DrawRect(x, y, 1, 1). Plot and DrawRect ignore the draw scale; images and text follow it.
#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "platform/raster.h"
#include "platform/state.h"

using raster::Tint;

namespace raster {

Tint CurrentTint() {
  const DrawState& d = CurrentDrawState();
  Tint t;
  uint32_t a = uint32_t(std::lround(d.alpha * 255.0f));
  t.alpha8 = a;
  t.light = d.blend == kBlendLight;
  t.identity = d.r == 255 && d.g == 255 && d.b == 255 && a == 255;
  // colour / 255 * alpha / 255 as 16.16 factors
  auto factor = [a](int c) { return uint32_t((uint64_t(c) * a * 65536u + 32512u) / 65025u); };
  t.ma = factor(255);
  t.mr = factor(d.r);
  t.mg = factor(d.g);
  t.mb = factor(d.b);
  return t;
}

}  // namespace raster

namespace {

// A flat colour with alpha a (0..255) blended onto one pixel.
struct Paint {
  uint32_t rgb = 0;  // straight colour
  uint32_t a = 255;
  uint32_t lit = 0;  // colour * a / 255, what mode 4 adds
  bool light = false;

  Paint(uint32_t colour, uint32_t alpha, bool isLight) : rgb(colour & 0x00FFFFFFu), a(alpha), light(isLight) {
    lit = raster::Div255Pair((rgb & 0x00FF00FFu) * a) | (raster::Div255Pair(((rgb >> 8) & 0xFFu) * a) << 8);
  }
  bool Invisible() const { return a == 0 || (light && lit == 0); }
  void Apply(uint32_t& dst) const {
    if (light)
      dst = raster::AddSaturate(lit, dst);
    else if (a == 255)
      dst = 0xFF000000u | rgb;
    else
      dst = raster::OverStraight(rgb, a, dst);
  }
};

Paint CurrentPaint() {
  const DrawState& d = CurrentDrawState();
  uint32_t rgb = (uint32_t(d.r) << 16) | (uint32_t(d.g) << 8) | uint32_t(d.b);
  return Paint(rgb, uint32_t(std::lround(d.alpha * 255.0f)), d.blend == kBlendLight);
}

// Fills canvas columns [x0, x1) of rows [y0, y1), clipped.
void FillSpan(int x0, int y0, int x1, int y1, const Paint& paint) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, kCanvasW);
  y1 = std::min(y1, kCanvasH);
  if (x0 >= x1 || y0 >= y1 || paint.Invisible()) return;
  uint32_t* canvas = CanvasData();
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = canvas + size_t(y) * kCanvasW;
    for (int x = x0; x < x1; ++x) paint.Apply(row[x]);
  }
}

// ---- Images at scale +-1: pixels placed 1:1 -------------------------------------------------

struct Span {
  int dst0 = 0, dst1 = 0;  // canvas range [dst0, dst1), clipped
  int src0 = 0;            // source index of dst0
  int step = 1;            // +1, or -1 when mirrored
};

// Where a run of n source pixels lands when its handle h is drawn at pos with factor +-1.
Span PlaceOneToOne(float pos, float handle, int n, bool mirrored, int limit) {
  Span s;
  if (!mirrored) {
    int left = raster::RoundPos(double(pos) - handle);
    s.dst0 = std::max(left, 0);
    s.dst1 = std::min(left + n, limit);
    s.src0 = s.dst0 - left;
  } else {
    int right = raster::RoundPos(double(pos) + handle);  // the frame's column 0 lands at right - 1
    s.dst0 = std::max(right - n, 0);
    s.dst1 = std::min(right, limit);
    s.src0 = right - 1 - s.dst0;
    s.step = -1;
  }
  return s;
}

template <raster::Texels kTexels>
void DrawOneToOne(const Image& img, const uint32_t* px, float x, float y, bool mirrorX, bool mirrorY,
                  const Tint& tint) {
  Span sx = PlaceOneToOne(x, img.handleX, img.w, mirrorX, kCanvasW);
  Span sy = PlaceOneToOne(y, img.handleY, img.h, mirrorY, kCanvasH);
  if (sx.dst0 >= sx.dst1 || sy.dst0 >= sy.dst1) return;
  const int stride = img.source->w;
  uint32_t* canvas = CanvasData();
  const bool plain = tint.identity && !tint.light;
  for (int dy = sy.dst0, iy = sy.src0; dy < sy.dst1; ++dy, iy += sy.step) {
    const uint32_t* src = px + size_t(iy) * size_t(stride) + sx.src0;
    uint32_t* dst = canvas + size_t(dy) * kCanvasW;
    if (plain) {
      for (int dx = sx.dst0; dx < sx.dst1; ++dx, src += sx.step) {
        uint32_t p = kTexels == raster::Texels::kKeyed ? raster::Keyed(*src) : *src;
        uint32_t a = p >> 24;
        if (a == 255)
          dst[dx] = p;
        else if (a != 0)
          dst[dx] = raster::OverStraight(p, a, dst[dx]);
      }
    } else {
      for (int dx = sx.dst0; dx < sx.dst1; ++dx, src += sx.step) {
        uint32_t p = raster::LoadPremultiplied<kTexels>(*src);
        if (p >> 24) raster::BlendPremultiplied(p, tint, dst[dx]);
      }
    }
  }
}

// ---- Images at other scales: bilinear from the fitting reduced copy --------------------------

// Canvas pixels whose centres fall inside the frame's extent [0, n) along one axis, where frame
// coordinate u lands at pos + (u - handle) * scale.
void ScaledRange(double pos, double handle, int n, double scale, int limit, int& d0, int& d1) {
  double a = pos - handle * scale - 0.5, b = pos + (n - handle) * scale - 0.5;
  if (scale > 0) {
    d0 = -raster::SafeFloor(-a);  // ceil
    d1 = -raster::SafeFloor(-b);
  } else {
    d0 = raster::SafeFloor(b) + 1;
    d1 = raster::SafeFloor(a) + 1;
  }
  d0 = std::max(d0, 0);
  d1 = std::min(d1, limit);
}

// A pixel spread to 16 bits per channel (0x00AA00GG00RR00BB), so that one multiplication
// weights all four channels.
inline uint64_t Spread(uint32_t p) {
  uint64_t v = p;
  return (v | (v << 24)) & 0x00FF00FF00FF00FFull;
}
inline uint32_t Pack(uint64_t v) { return uint32_t(v | (v >> 24)); }

// Linear mix of two spread pixels, weight w/256 on b, each channel rounded.
inline uint64_t Lerp(uint64_t a, uint64_t b, uint32_t w) {
  return ((a * (256 - w) + b * w + 0x0080008000800080ull) >> 8) & 0x00FF00FF00FF00FFull;
}

struct Source {
  const uint32_t* px;
  int w, h, stride;
};

// Bilinear taps along one axis for the canvas pixels [d0, d1): texel index pair and weight.
struct Taps {
  std::vector<int> i0, i1;
  std::vector<uint32_t> w;
};

// Canvas pixel d samples the texel grid (texel centres at integers) at
// ((d + 0.5 - pos) / scale + handle) * texels / frameSize - 0.5.
Taps MakeTaps(int d0, int d1, double pos, double scale, double handle, int texels, int frameSize) {
  Taps t;
  const size_t n = size_t(d1 - d0);
  t.i0.resize(n);
  t.i1.resize(n);
  t.w.resize(n);
  for (size_t k = 0; k < n; ++k) {
    double u = ((d0 + double(k) + 0.5 - pos) / scale + handle) * texels / frameSize - 0.5;
    int64_t f = std::llround(u * 256.0);
    int i = int(std::clamp<int64_t>(f >> 8, -1, texels));
    t.i0[k] = std::clamp(i, 0, texels - 1);
    t.i1[k] = std::clamp(i + 1, 0, texels - 1);
    t.w[k] = uint32_t(f & 255);
  }
  return t;
}

// Level-0 pixels are premultiplied (or keyed) as they are read; reduced copies already are.
template <raster::Texels kTexels>
void DrawBilinear(const Source& src, double x, double y, double sx, double sy, double hx, double hy,
                  int frameW, int frameH, const Tint& tint) {
  int dx0, dx1, dy0, dy1;
  ScaledRange(x, hx, frameW, sx, kCanvasW, dx0, dx1);
  ScaledRange(y, hy, frameH, sy, kCanvasH, dy0, dy1);
  if (dx0 >= dx1 || dy0 >= dy1) return;
  const Taps cols = MakeTaps(dx0, dx1, x, sx, hx, src.w, frameW);
  const Taps rows = MakeTaps(dy0, dy1, y, sy, hy, src.h, frameH);
  auto load = [](uint32_t p) { return Spread(raster::LoadPremultiplied<kTexels>(p)); };
  uint32_t* canvas = CanvasData();
  for (int dy = dy0; dy < dy1; ++dy) {
    const size_t ry = size_t(dy - dy0);
    const uint32_t* r0 = src.px + size_t(rows.i0[ry]) * size_t(src.stride);
    const uint32_t* r1 = src.px + size_t(rows.i1[ry]) * size_t(src.stride);
    const uint32_t wy = rows.w[ry];
    uint32_t* dst = canvas + size_t(dy) * kCanvasW + dx0;
    for (size_t k = 0, n = size_t(dx1 - dx0); k < n; ++k) {
      const int x0 = cols.i0[k], x1 = cols.i1[k];
      const uint32_t wx = cols.w[k];
      uint64_t top = Lerp(load(r0[x0]), load(r0[x1]), wx);
      uint64_t bottom = Lerp(load(r1[x0]), load(r1[x1]), wx);
      uint32_t p = Pack(Lerp(top, bottom, wy));
      if (p >> 24) raster::BlendPremultiplied(p, tint, dst[k]);
    }
  }
}

// The smallest reduced copy (0 = the frame itself) that still has at least one texel per canvas
// pixel along the less shrunk axis: below that, bilinear sampling would skip texels and alias.
int PickLevel(int w, int h, double ax, double ay) {
  int level = 0, lw = w, lh = h;
  while (lw > 1 || lh > 1) {
    int nw = std::max(1, (lw + 1) / 2), nh = std::max(1, (lh + 1) / 2);
    double coverX = double(nw) / w / ax, coverY = double(nh) / h / ay;
    if (std::min(coverX, coverY) < 0.999) break;
    ++level;
    lw = nw;
    lh = nh;
  }
  return level;
}

void DrawScaled(Image& img, int frame, const uint32_t* px, float x, float y, float sx, float sy,
                const Tint& tint) {
  int level = PickLevel(img.w, img.h, std::fabs(sx), std::fabs(sy));
  using raster::Texels;
  if (level == 0) {
    Source s{px, img.w, img.h, img.source->w};
    if (img.keyed)
      DrawBilinear<Texels::kKeyed>(s, x, y, sx, sy, img.handleX, img.handleY, img.w, img.h, tint);
    else
      DrawBilinear<Texels::kStraight>(s, x, y, sx, sy, img.handleX, img.handleY, img.w, img.h, tint);
  } else {
    const raster::Level& l = img.Reduced(frame, level);
    Source s{l.px.data(), l.w, l.h, l.w};
    DrawBilinear<Texels::kPremultiplied>(s, x, y, sx, sy, img.handleX, img.handleY, img.w, img.h, tint);
  }
}

}  // namespace

// ---- Drawing state ----------------------------------------------------------------------------

void Cls() {
  if (CanvasFrozen()) return;
  uint32_t* canvas = CanvasData();
  std::fill(canvas, canvas + size_t(kCanvasW) * kCanvasH, 0xFF000000u);
}

void SetColor(int r, int g, int b) {
  DrawState& d = CurrentDrawState();
  d.r = std::clamp(r, 0, 255);
  d.g = std::clamp(g, 0, 255);
  d.b = std::clamp(b, 0, 255);
}

void SetAlpha(float a) { CurrentDrawState().alpha = a >= 1.0f ? 1.0f : (a > 0.0f ? a : 0.0f); }

void SetBlend(int mode) { CurrentDrawState().blend = mode; }

void SetDrawScale(float sx, float sy) {
  CurrentDrawState().scaleX = sx;
  CurrentDrawState().scaleY = sy;
}

void GetColor(int& r, int& g, int& b) {
  const DrawState& d = CurrentDrawState();
  r = d.r;
  g = d.g;
  b = d.b;
}

float GetAlpha() { return CurrentDrawState().alpha; }
int GetBlend() { return CurrentDrawState().blend; }

void GetDrawScale(float& sx, float& sy) {
  sx = CurrentDrawState().scaleX;
  sy = CurrentDrawState().scaleY;
}

// ---- Primitives -------------------------------------------------------------------------------

void Plot(float x, float y) {
  if (CanvasFrozen()) return;
  int ix = raster::RoundPos(x), iy = raster::RoundPos(y);
  FillSpan(ix, iy, ix + 1, iy + 1, CurrentPaint());
}

void PlotARGB(int x, int y, uint32_t argb) {
  if (CanvasFrozen()) return;
  if (unsigned(x) >= unsigned(kCanvasW) || unsigned(y) >= unsigned(kCanvasH)) return;
  Paint paint(argb, argb >> 24, CurrentDrawState().blend == kBlendLight);
  if (!paint.Invisible()) paint.Apply(CanvasData()[size_t(y) * kCanvasW + size_t(x)]);
}

void DrawRect(float x, float y, float w, float h) {
  if (CanvasFrozen()) return;
  double x0 = x, x1 = double(x) + w, y0 = y, y1 = double(y) + h;
  FillSpan(raster::RoundPos(std::min(x0, x1)), raster::RoundPos(std::min(y0, y1)),
           raster::RoundPos(std::max(x0, x1)), raster::RoundPos(std::max(y0, y1)), CurrentPaint());
}

void DrawImageFrame(const ImagePtr& image, float x, float y, int frame) {
  if (!image || CanvasFrozen()) return;
  const uint32_t* px = image->FramePixels(frame);
  if (!px) return;
  const DrawState& d = CurrentDrawState();
  const float sx = d.scaleX, sy = d.scaleY;
  if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) return;
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  Tint tint = raster::CurrentTint();
  if (tint.alpha8 == 0) return;
  if (std::fabs(sx) == 1.0f && std::fabs(sy) == 1.0f)
    image->keyed ? DrawOneToOne<raster::Texels::kKeyed>(*image, px, x, y, sx < 0, sy < 0, tint)
                 : DrawOneToOne<raster::Texels::kStraight>(*image, px, x, y, sx < 0, sy < 0, tint);
  else
    DrawScaled(*image, frame, px, x, y, sx, sy, tint);
}

void DrawImage(const ImagePtr& image, float x, float y) { DrawImageFrame(image, x, y, 0); }

const uint32_t* CanvasPixels() { return Platform().canvas.data(); }

uint32_t CanvasPixel(int x, int y) {
  if (unsigned(x) >= unsigned(kCanvasW) || unsigned(y) >= unsigned(kCanvasH)) return 0;
  return CanvasPixels()[size_t(y) * kCanvasW + size_t(x)];
}

uint64_t CanvasGeneration() { return Platform().canvasGeneration; }

void FreezeCanvas(bool frozen) { Platform().canvasFrozen = frozen; }
