// Small pictures for the filter tests: every pixel tells where it came from.
#pragma once

#include <cstdint>

#include "document/planes.h"

// Planes in which pixel (x, y) is A = 255, R = x, G = y, B = 7, so a source position can be read
// back from any result pixel.
inline Planes CoordinatePlanes(int maxX, int maxY) {
  Planes p = Planes::Sized(maxX, maxY);
  for (int x = 0; x <= maxX; ++x)
    for (int y = 0; y <= maxY; ++y)
      p.Store(p.View().Index(x, y), 0xFF000007u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8);
  return p;
}

inline uint32_t Argb(int a, int r, int g, int b) {
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

inline SourcePos CoordinateOf(uint32_t argb) { return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF)}; }

// Planes of pseudo-random bytes (alpha included), fixed by the seed.
inline Planes NoisePlanes(int maxX, int maxY, uint32_t seed) {
  Planes p = Planes::Sized(maxX, maxY);
  uint32_t s = seed;
  for (size_t i = 0; i < p.a.size(); ++i) {
    s = s * 1664525u + 1013904223u;
    p.Store(i, s);
  }
  return p;
}
