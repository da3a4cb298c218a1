/*
 * Checks BlendPixmap, which mixes a source pixmap into a target at an offset. The expected values
 * follow integer arithmetic with truncation: the weight k is source alpha times opacity, with
 * opacity limited to 0..1 and NaN acting as 0, and each channel is source * k / 255 plus target *
 * (255 - k) / 255. Only target pixels under the source change, and a source without alpha blends
 * as opaque.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/blend.h"

namespace {
// Fresh w x h kARGB32 pixmap with every pixel set to argb.
PixmapPtr Filled(int w, int h, uint32_t argb) {
  PixmapPtr p = NewPixmap(w, h, kARGB32);
  ClearPixels(p, argb);
  return p;
}
}  // namespace

TEST(BlendPixmap, MixesWithIntegerArithmeticAndClampsOpacity) {
  const uint32_t source = 0x80C86432;  // A 128, R 200, G 100, B 50
  struct Case {
    const char* what;
    uint32_t target;
    float opacity;
    uint32_t expected;
  } cases[] = {
      // k = 128: A = 128 + 127; R = 25600/255 + 0; G = 12800/255 + 6350/255; B = 6400/255 + 127.
      {"half-transparent over opaque", 0xFF0032FF, 1.0f, 0xFF644A98},
      {"opacity 2 acts as 1", 0xFF0032FF, 2.0f, 0xFF644A98},
      // k = trunc(0.5 * 128) = 64.
      {"opacity 0.5 halves the weight", 0xFF0032FF, 0.5f, 0xFF323ECB},
      {"opacity -1 leaves the target", 0xFF0032FF, -1.0f, 0xFF0032FF},
      {"opacity NaN leaves the target", 0xFF0032FF, NAN, 0xFF0032FF},
      {"over transparent: alpha is the source weight", 0x00000000, 1.0f, 0x80643219},
  };
  for (const Case& c : cases) {
    PixmapPtr t = Filled(2, 2, c.target);
    BlendPixmap(t, Filled(2, 2, source), 0, 0, c.opacity);
    // Both pixmaps are 2x2 at offset 0, 0, so pixel 1, 1 lies inside the blend.
    EXPECT_EQ(ReadPixel(t, 1, 1), c.expected) << c.what;
  }

  PixmapPtr t = Filled(1, 1, 0xFF102030);
  BlendPixmap(t, Filled(1, 1, 0xFFABCDEF), 0, 0, 1.0f);
  EXPECT_EQ(ReadPixel(t, 0, 0), 0xFFABCDEFu) << "an opaque source replaces the target";
}

// A 2x2 white source on a 3x3 black target: at 2, 1 only column 2 of rows 1 and 2 overlaps, and
// the offset near the int minimum must leave everything black.
TEST(BlendPixmap, BlendsOnlyTheOverlap) {
  const uint32_t bg = 0xFF000000, fg = 0xFFFFFFFF;
  struct Case {
    int x, y;
    const char* rows[3];  // '#': covered by the 2x2 source
  } cases[] = {
      {-1, -1, {"#..", "...", "..."}},
      {2, 1, {"...", "..#", "..#"}},
      {1, -1, {".##", "...", "..."}},
      {3, 0, {"...", "...", "..."}},
      {-2, 0, {"...", "...", "..."}},
      {0, 3, {"...", "...", "..."}},
      {0, -2, {"...", "...", "..."}},
      {-2147483647, 0, {"...", "...", "..."}},
  };
  for (const Case& c : cases) {
    PixmapPtr t = Filled(3, 3, bg);
    BlendPixmap(t, Filled(2, 2, fg), c.x, c.y, 1.0f);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(ReadPixel(t, x, y), c.rows[y][x] == '#' ? fg : bg)
            << "at " << c.x << "," << c.y << " pixel " << x << "," << y;
  }
}

TEST(BlendPixmap, SourceWithoutAlphaCountsAsOpaque) {
  PixmapPtr t = Filled(2, 1, 0x00000000);
  PixmapPtr s = NewPixmap(1, 1, kRGB24);
  WritePixel(s, 0, 0, 0x00123456);
  // The 1x1 source at x 1 covers only that pixel, and the alpha 0 written into kRGB24 still blends
  // as 255.
  BlendPixmap(t, s, 1, 0, 1.0f);
  EXPECT_EQ(ReadPixel(t, 1, 0), 0xFF123456u);
  EXPECT_EQ(ReadPixel(t, 0, 0), 0x00000000u);
}
