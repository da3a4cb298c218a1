// Pixmaps in memory: creation, copies, pixel access and resampling.
#include <algorithm>
#include <cmath>

#include "platform/pixmap_codec.h"
#include "platform/state.h"

bool PixmapSizeAllowed(int64_t w, int64_t h) {
  return w >= 1 && h >= 1 && w <= kMaxPixmapSide && h <= kMaxPixmapSide &&
         w * h <= kMaxPixmapPixels;
}

PixmapPtr NewPixmap(int w, int h, PixmapFormat format) {
  if (!PixmapSizeAllowed(w, h)) return nullptr;
  auto p = std::make_shared<Pixmap>();
  p->w = w;
  p->h = h;
  p->format = format == kRGB24 ? kRGB24 : kARGB32;
  p->px.assign(size_t(w) * size_t(h), p->format == kRGB24 ? 0xFF000000u : 0u);
  return p;
}

PixmapPtr CopyPixmap(const PixmapPtr& p) {
  if (!p) return nullptr;
  return std::make_shared<Pixmap>(*p);
}

int PixmapW(const PixmapPtr& p) { return p ? p->w : 0; }
int PixmapH(const PixmapPtr& p) { return p ? p->h : 0; }

uint32_t ReadPixel(const PixmapPtr& p, int x, int y) {
  if (!p || x < 0 || y < 0 || x >= p->w || y >= p->h) return 0;
  uint32_t v = p->at(x, y);
  return p->format == kRGB24 ? v | 0xFF000000u : v;
}

void WritePixel(const PixmapPtr& p, int x, int y, uint32_t argb) {
  if (!p || x < 0 || y < 0 || x >= p->w || y >= p->h) return;
  p->at(x, y) = p->format == kRGB24 ? argb | 0xFF000000u : argb;
}

void ClearPixels(const PixmapPtr& p, uint32_t argb) {
  if (!p) return;
  std::fill(p->px.begin(), p->px.end(), p->format == kRGB24 ? argb | 0xFF000000u : argb);
}

PixmapPtr ScalePixmap(const PixmapPtr& p, int w, int h) {
  if (!p || p->px.empty() || !PixmapSizeAllowed(w, h)) return nullptr;
  auto out = NewPixmap(w, h, p->format);
  // Placeholder resampling: nearest neighbour until the filtered version lands.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out->at(x, y) = p->at(int(int64_t(x) * p->w / w), int(int64_t(y) * p->h / h));
  return out;
}

PixmapPtr LoadPixmap(const std::string& source) { return LoadPixmapFromFile(source); }

PixmapPtr LoadPixmapFromMemory(const uint8_t*, size_t) { return nullptr; }

PixmapPtr LoadPixmapFromFile(const std::string&) { return nullptr; }

bool SavePixmapAsPNG(const PixmapPtr&, const std::string&, int) { return false; }
bool SavePixmapAsJPEG(const PixmapPtr&, const std::string&, int) { return false; }
