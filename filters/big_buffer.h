// Large zero-filled buffers (planes, result pixmaps) on transparent huge pages where the system
// allows it on request. Touching tens of megabytes of fresh memory page by page costs far more
// than the filters themselves on some virtual machines.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

// v = n zero values, asking for huge pages before the memory is first touched.
template <class T>
void AssignZeroedHuge(std::vector<T>& v, size_t n) {
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  std::vector<T>().swap(v);
  v.reserve(n);
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(v.data()) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(v.data()) + n * sizeof(T)) & ~(kHuge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a hint only
  v.resize(n);
}

// NewPixmap(w, h, kARGB32) on huge pages: all pixels 0, nullptr for a size NewPixmap refuses.
inline PixmapPtr NewHugePixmap(int w, int h) {
  if (w < 1 || h < 1 || w > kMaxPixmapSide || h > kMaxPixmapSide || int64_t(w) * h > kMaxPixmapPixels)
    return nullptr;
  auto p = std::make_shared<Pixmap>();
  p->w = w;
  p->h = h;
  p->format = kARGB32;
  AssignZeroedHuge(p->px, size_t(w) * size_t(h));
  return p;
}
