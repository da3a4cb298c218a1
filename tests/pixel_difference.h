// How far two pictures are apart: the pixels they differ in, and the largest and mean difference
// of one channel (alpha included).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/platform.h"

// The largest difference of one channel between two pixels.
inline int ChannelDifference(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int(a >> s & 255) - int(b >> s & 255)));
  return d;
}

// The pixels in which a and b differ; -1 when either is missing or their sizes differ.
inline int DifferentPixels(const PixmapPtr& a, const PixmapPtr& b) {
  if (!a || !b || PixmapW(a) != PixmapW(b) || PixmapH(a) != PixmapH(b)) return -1;
  int n = 0;
  for (int y = 0; y < PixmapH(a); ++y)
    for (int x = 0; x < PixmapW(a); ++x) n += ReadPixel(a, x, y) != ReadPixel(b, x, y);
  return n;
}

// The largest difference of one channel over pictures of the same size.
inline int MaxDifference(const PixmapPtr& a, const PixmapPtr& b) {
  int worst = 0;
  for (size_t i = 0; i < a->px.size(); ++i) worst = std::max(worst, ChannelDifference(a->px[i], b->px[i]));
  return worst;
}

// The mean difference of a channel over pictures of the same size.
inline double MeanDifference(const PixmapPtr& a, const PixmapPtr& b) {
  double sum = 0;
  for (size_t i = 0; i < a->px.size(); ++i)
    for (int s = 0; s < 32; s += 8) sum += std::abs(int(a->px[i] >> s & 255) - int(b->px[i] >> s & 255));
  return sum / double(a->px.size() * 4);
}
