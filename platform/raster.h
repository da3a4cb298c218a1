// Private to the drawing code (canvas.cpp, image.cpp, text.cpp): the layout of a drawable image
// and the per-pixel blend arithmetic shared by images, text, Plot and DrawRect.
//
// Blend arithmetic (8-bit channels, the canvas stays opaque: every written pixel gets alpha 255)
//   mode 3 (alpha):  dst = src * a + dst * (1 - a)
//   mode 4 (light):  dst = min(255, dst + src * a)
// where for images and text src = pixel colour * SetColor / 255 and a = pixel alpha * SetAlpha.
// Any mode other than 4 blends as mode 3.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace raster {

// x / 255 rounded to nearest, exact for x in 0 .. 255 * 255.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// The same on the red/blue (or alpha/green) pair of a pixel held as 0x00XX00YY * n.
inline uint32_t Div255Pair(uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Straight ARGB to premultiplied ARGB.
inline uint32_t Premultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  uint32_t rb = Div255Pair((p & 0x00FF00FFu) * a);
  uint32_t g = Div255Pair(((p >> 8) & 0xFFu) * a);
  return (a << 24) | rb | (g << 8);
}

// Premultiplied src over dst (mode 3 with colour white, alpha 1).
inline uint32_t OverPremultiplied(uint32_t src, uint32_t dst) {
  uint32_t inv = 255 - (src >> 24);
  uint32_t rb = Div255Pair((dst & 0x00FF00FFu) * inv);
  uint32_t g = Div255Pair(((dst >> 8) & 0xFFu) * inv);
  return 0xFF000000u | ((src & 0x00FFFFFFu) + (rb | (g << 8)));
}

// Straight src with alpha a over dst (mode 3): div255(src * a + dst * (255 - a)) per channel.
inline uint32_t OverStraight(uint32_t src, uint32_t a, uint32_t dst) {
  uint32_t inv = 255 - a;
  uint32_t rb = Div255Pair((src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * inv);
  uint32_t g = Div255Pair(((src >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * inv);
  return 0xFF000000u | rb | (g << 8);
}

// dst + add per channel, saturating at 255 (add holds premultiplied channels).
inline uint32_t AddSaturate(uint32_t add, uint32_t dst) {
  uint32_t r = std::min(255u, ((dst >> 16) & 0xFFu) + ((add >> 16) & 0xFFu));
  uint32_t g = std::min(255u, ((dst >> 8) & 0xFFu) + ((add >> 8) & 0xFFu));
  uint32_t b = std::min(255u, (dst & 0xFFu) + (add & 0xFFu));
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Current colour and alpha turned into multipliers for premultiplied source pixels.
struct Tint {
  uint32_t mr = 65536, mg = 65536, mb = 65536, ma = 65536;  // 16.16 factors, 65536 = 1
  bool identity = true;   // colour white and alpha 1: pixels go through unchanged
  bool light = false;     // mode 4
  uint32_t alpha8 = 255;  // SetAlpha as 0..255
};

Tint CurrentTint();

// Applies a tint to a premultiplied pixel.
inline uint32_t ApplyTint(uint32_t p, const Tint& t) {
  uint32_t a = ((p >> 24) * t.ma + 32768) >> 16;
  uint32_t r = (((p >> 16) & 0xFFu) * t.mr + 32768) >> 16;
  uint32_t g = (((p >> 8) & 0xFFu) * t.mg + 32768) >> 16;
  uint32_t b = ((p & 0xFFu) * t.mb + 32768) >> 16;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Draws one premultiplied pixel with the tint and blend mode.
inline void BlendPremultiplied(uint32_t p, const Tint& t, uint32_t& dst) {
  if (!t.identity) p = ApplyTint(p, t);
  if (t.light) {
    if (p & 0x00FFFFFFu) dst = AddSaturate(p, dst);
    return;
  }
  uint32_t a = p >> 24;
  if (a == 255) {
    dst = p;
  } else if (a != 0) {
    dst = OverPremultiplied(p, dst);
  }
}

// How a picture's pixels are stored: straight ARGB (sources with alpha), RGB whose pure black is
// transparent (sources without alpha, keyed as they are read, so the source needs no copy), or
// premultiplied (reduced copies).
enum class Texels { kStraight, kKeyed, kPremultiplied };

inline uint32_t Keyed(uint32_t p) { return (p & 0x00FFFFFFu) ? (p | 0xFF000000u) : 0u; }

template <Texels kTexels>
inline uint32_t LoadPremultiplied(uint32_t p) {
  if constexpr (kTexels == Texels::kStraight) return Premultiply(p);
  if constexpr (kTexels == Texels::kKeyed) return Keyed(p);
  return p;
}

// Converts a drawing position to an int, saturating far outside the canvas (and NaN to a value
// that draws nothing) so that no later arithmetic overflows.
inline int SafeFloor(double v) {
  if (!(v == v)) return -1000000000;
  v = std::clamp(v, -1.0e9, 1.0e9);
  return int(std::floor(v));
}
inline int RoundPos(double v) { return SafeFloor(v + 0.5); }

// One reduced copy of a frame, premultiplied.
struct Level {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
};

// A frame is a cell of the source pixmap, read in place; its reduced copies are premultiplied.
struct Frame {
  int x = 0, y = 0;             // cell position in the source
  std::vector<Level> reduced;   // [0] is half size, [1] quarter ...; built on demand (w 0: not yet)
};

}  // namespace raster

// Reduced copies of a frame kept apart from its image, by level (1 = half size).
struct ImageReductions {
  int w = 0, h = 0;  // the frame's size
  std::vector<std::pair<int, raster::Level>> levels;
};

struct Image {
  PixmapPtr source;  // what LockImagePixmap returns and the frames are cut from
  bool keyed = false;  // source without alpha: black is transparent
  int w = 0, h = 0;  // frame size
  float handleX = 0, handleY = 0;
  std::vector<raster::Frame> frames;

  // Pointer to the frame's top-left pixel, or nullptr when the source no longer holds the cell
  // (somebody resized the pixmap behind the image).
  const uint32_t* FramePixels(int frame) const;
  // Reduced copy number `level` (1 = half size) of a frame, built and cached on first use.
  const raster::Level& Reduced(int frame, int level);
};
