// The working picture as four byte planes, usable with or without the program-wide globals.
//
// Layout: each plane holds (maxX + 1) * (maxY + 1) bytes, column after column, so element [x, y]
// lies at x * (maxY + 1) + y. A picture without alpha gives 255 in every element of the alpha plane.
#pragma once

#include <algorithm>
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
  void Prefetch(SourcePos p) const {
    const size_t i = Index(p);
    __builtin_prefetch(a + i);
    __builtin_prefetch(r + i);
    __builtin_prefetch(g + i);
    __builtin_prefetch(b + i);
  }
  bool Empty() const { return maxX < 0 || maxY < 0; }
};

// A 32-bit pixmap read like the planes made from it (alpha 255 without an alpha channel), for
// lumora-batch, which needs no planes: one read per pixel instead of four.
struct PixmapView {
  const uint32_t* px = nullptr;
  int w = 0;
  uint32_t alpha = 0;  // ORed into every pixel: 0xFF000000 for a picture without alpha
  int maxX = -1, maxY = -1;

  explicit PixmapView(const Pixmap& p)
      : px(p.px.data()), w(p.w), alpha(p.HasAlpha() ? 0 : 0xFF000000u), maxX(p.w - 1), maxY(p.h - 1) {}
  uint32_t ARGB(SourcePos p) const { return px[size_t(p.y) * size_t(w) + size_t(p.x)] | alpha; }
  void Prefetch(SourcePos p) const { __builtin_prefetch(px + size_t(p.y) * size_t(w) + size_t(p.x)); }
};

// out[i] = source.ARGB(at[i]) for i < count. Sources of a distortion lie scattered over the
// picture; reading them with prefetching ahead keeps the memory busy instead of stalling on
// every pixel.
template <class Source>
void GatherARGB(const Source& source, const SourcePos* at, size_t count, uint32_t* out) {
  constexpr size_t kAhead = 16;
  for (size_t i = 0; i < count && i < kAhead; ++i) source.Prefetch(at[i]);
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) source.Prefetch(at[i + kAhead]);
    out[i] = source.ARGB(at[i]);
  }
}

// Columns [x0, x1) of a picture h rows high whose every pixel comes from one source pixel,
// sourcesOf(x, at) giving the h sources of column x; column x goes to out + (x - x0) * h. The
// band's sources come first, then the source pixels are read a few rows at a time across the
// band: neighbouring columns have their sources close together, so they share cache lines and
// address translations that a walk down one whole column after another would have lost again.
template <class Source, class SourcesOf>
void GatherColumns(const Source& source, int x0, int x1, size_t h, const SourcesOf& sourcesOf, uint32_t* out) {
  const size_t n = size_t(x1 - x0);
  thread_local std::vector<SourcePos> at;
  at.resize(n * h);
  for (int x = x0; x < x1; ++x) sourcesOf(x, at.data() + size_t(x - x0) * h);
  constexpr size_t kRows = 64;
  for (size_t y = 0; y < h; y += kRows)
    for (size_t c = 0; c < n; ++c)
      GatherARGB(source, at.data() + c * h + y, std::min(kRows, h - y), out + c * h + y);
}

// Four planes that own their bytes.
struct Planes {
  UnfilledVector<uint8_t> a, r, g, b;
  int maxX = -1, maxY = -1;

  // All four planes sized for a (maxX + 1) x (maxY + 1) picture, zero-filled.
  static Planes Sized(int maxX, int maxY);
  // The same with the bytes left unset, for a caller that writes every one.
  static Planes ToFill(int maxX, int maxY);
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
// The current result's pixmap while the planes were built from it or rendered with it (the same
// pixels), else nullptr.
const Pixmap* WorkingPixmap();

// Makes `planes` the program-wide planes and sets MaxX, MaxY from them.
void InstallPlanes(Planes&& planes);
