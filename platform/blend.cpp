/*
 * Implements BlendPixmap: the source rectangle is clipped to the target, then each overlapping
 * pixel is read, mixed with the target pixel using the source weight, and written back through the
 * pixel accessors.
 */
#include "platform/blend.h"

#include <algorithm>
#include <cstdint>

namespace {
// One channel: weight k of the source (0..255), each term divided separately, truncating.
inline uint32_t Mix(uint32_t k, uint32_t s, uint32_t t) { return k * s / 255 + (255 - k) * t / 255; }
}  // namespace

void BlendPixmap(const PixmapPtr& target, const PixmapPtr& source, int x, int y, float opacity) {
  if (!target || !source) return;
  // NaN fails the `> 0` test and becomes 0.
  if (opacity != 1.0f) opacity = opacity > 0.0f ? std::min(opacity, 1.0f) : 0.0f;
  const int tw = PixmapW(target), th = PixmapH(target);
  const int sw = PixmapW(source), sh = PixmapH(source);
  // 64-bit sums: a position near the int range must not wrap into an overlap.
  if (x >= tw || int64_t(x) + sw <= 0 || y >= th || int64_t(y) + sh <= 0) return;
  // Example: x = -3, sw = 10, tw = 5 gives source columns 3..7, landing on target columns 0..4.
  const int firstSX = std::max(0, -x), lastSX = int64_t(x) + sw > tw ? tw - x - 1 : sw - 1;
  const int firstSY = std::max(0, -y), lastSY = int64_t(y) + sh > th ? th - y - 1 : sh - 1;
  for (int sx = firstSX; sx <= lastSX; ++sx) {
    for (int sy = firstSY; sy <= lastSY; ++sy) {
      const uint32_t s = ReadPixel(source, sx, sy);
      const uint32_t t = ReadPixel(target, x + sx, y + sy);
      // Truncates, e.g. opacity 0.5 with source alpha 255 gives k = 127.
      const uint32_t k = uint32_t(double(opacity) * (s >> 24));
      // With k = 127 over an opaque target: 127 + 128 * 255 / 255 = 255, still opaque.
      const uint32_t a = k + (255 - k) * (t >> 24) / 255;
      const uint32_t r = Mix(k, s >> 16 & 0xFF, t >> 16 & 0xFF);
      const uint32_t g = Mix(k, s >> 8 & 0xFF, t >> 8 & 0xFF);
      const uint32_t b = Mix(k, s & 0xFF, t & 0xFF);
      WritePixel(target, x + sx, y + sy, a << 24 | r << 16 | g << 8 | b);
    }
  }
}
