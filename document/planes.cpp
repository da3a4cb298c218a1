#include "document/planes.h"

#include <algorithm>

#include "document/document.h"
#include "platform/large_buffers.h"
#include "platform/parallel.h"

Planes Planes::ToFill(int maxX, int maxY) {
  Planes p;
  p.maxX = maxX;
  p.maxY = maxY;
  const size_t n = size_t(maxX + 1) * size_t(maxY + 1);
  for (UnfilledVector<uint8_t>* plane : {&p.a, &p.r, &p.g, &p.b}) AllocateOnHugePages(*plane, n);
  return p;
}

Planes Planes::Sized(int maxX, int maxY) {
  Planes p = ToFill(maxX, maxY);
  for (UnfilledVector<uint8_t>* plane : {&p.a, &p.r, &p.g, &p.b}) FillOnAllCores(*plane, uint8_t(0));
  return p;
}

Planes PlanesFromPixmap(const PixmapPtr& pixmap, const std::function<void(int x)>& afterColumn) {
  int w = PixmapW(pixmap), h = PixmapH(pixmap);
  if (w < 1 || h < 1 || pixmap->px.size() < size_t(w) * size_t(h)) return {};
  Planes p = Planes::ToFill(w - 1, h - 1);
  // The pixels as ReadPixel gives them (alpha 255 without an alpha channel), read directly.
  const uint32_t* px = pixmap->px.data();
  const uint32_t opaque = pixmap->HasAlpha() ? 0u : 0xFF000000u;
  // The pixmap is row-major and the planes column-major: walking a band of columns row by row
  // keeps both sides in cache, where a plain column walk would miss on every pixmap read.
  ForEachChunkInOrder(
      w, 32, WorkerCount(0),
      [&](int x0, int x1) {
        // Plain pointers: a byte store may alias anything, so the vectors' pointers would be
        // fetched again after every store.
        uint8_t *a = p.a.data(), *r = p.r.data(), *g = p.g.data(), *b = p.b.data();
        constexpr int kAhead = 8;  // rows: the band's next reads are a whole row apart
        for (int y = 0; y < h; ++y) {
          const uint32_t* row = px + size_t(y) * size_t(w);
          if (y + kAhead < h)
            for (int x = x0; x < x1; x += 16) __builtin_prefetch(row + size_t(kAhead) * size_t(w) + x);
          for (int x = x0; x < x1; ++x) {
            const uint32_t v = row[x] | opaque;
            const size_t i = size_t(x) * size_t(h) + size_t(y);
            a[i] = uint8_t(v >> 24);
            r[i] = uint8_t(v >> 16);
            g[i] = uint8_t(v >> 8);
            b[i] = uint8_t(v);
          }
        }
      },
      [&](int x) {
        if (afterColumn) afterColumn(x);
      });
  return p;
}

PlanesView CurrentPlanesView() {
  return {PlaneA.data(), PlaneR.data(), PlaneG.data(), PlaneB.data(), MaxX, MaxY};
}

const Pixmap* WorkingPixmap() {
  if (CurrentResult < 0 || PlanesResult != CurrentResult) return nullptr;
  const Pixmap* p = ResultPixmaps.Held(size_t(CurrentResult));
  return p && p->w == MaxX + 1 && p->h == MaxY + 1 ? p : nullptr;
}

void InstallPlanes(Planes&& planes) {
  PlaneA = std::move(planes.a);
  PlaneR = std::move(planes.r);
  PlaneG = std::move(planes.g);
  PlaneB = std::move(planes.b);
  MaxX = planes.maxX;
  MaxY = planes.maxY;
}
