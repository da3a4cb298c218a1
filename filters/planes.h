// The working picture as four byte planes, usable with or without the program-wide globals.
//
// Layout: each plane holds (maxX + 1) * (maxY + 1) bytes, column after column, so element [x, y]
// lies at x * (maxY + 1) + y. A picture without alpha gives 255 in every element of the alpha plane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/platform.h"

// A source pixel position into the planes.
struct SourcePos {
  int x = 0, y = 0;
};

// Read-only view of four planes; cheap to copy, holds no ownership.
struct PlanesView {
  const uint8_t* a = nullptr;
  const uint8_t* r = nullptr;
  const uint8_t* g = nullptr;
  const uint8_t* b = nullptr;
  int maxX = -1, maxY = -1;

  size_t Index(int x, int y) const { return size_t(x) * size_t(maxY + 1) + size_t(y); }
  size_t Index(SourcePos p) const { return Index(p.x, p.y); }
  // The pixel as ARGB: alpha bits 24-31, red 16-23, green 8-15, blue 0-7.
  uint32_t ARGB(int x, int y) const {
    size_t i = Index(x, y);
    return uint32_t(a[i]) << 24 | uint32_t(r[i]) << 16 | uint32_t(g[i]) << 8 | uint32_t(b[i]);
  }
  uint32_t ARGB(SourcePos p) const { return ARGB(p.x, p.y); }
  bool Empty() const { return maxX < 0 || maxY < 0; }
};

// Four planes that own their bytes.
struct Planes {
  std::vector<uint8_t> a, r, g, b;
  int maxX = -1, maxY = -1;

  // All four planes sized for a (maxX + 1) x (maxY + 1) picture, zero-filled.
  static Planes Sized(int maxX, int maxY);
  PlanesView View() const { return {a.data(), r.data(), g.data(), b.data(), maxX, maxY}; }
  void Store(size_t i, uint32_t argb) {
    a[i] = uint8_t(argb >> 24);
    r[i] = uint8_t(argb >> 16);
    g[i] = uint8_t(argb >> 8);
    b[i] = uint8_t(argb);
  }
};

// Splits a pixmap into planes, reading every pixel with ReadPixel, on all hardware threads.
// `afterColumn(x)` runs on the calling thread once per column, in increasing x, once column x is
// stored (the progress bar of the program's BuildPlanes). An empty or missing pixmap gives empty
// planes (maxX = maxY = -1).
Planes PlanesFromPixmap(const PixmapPtr& pixmap,
                        const std::function<void(int x)>& afterColumn = {});

// The program-wide planes (PlaneA/R/G/B, MaxX, MaxY) as a view. Valid until they are replaced.
PlanesView CurrentPlanesView();

// Makes `planes` the program-wide planes and sets MaxX, MaxY from them.
void InstallPlanes(Planes&& planes);
