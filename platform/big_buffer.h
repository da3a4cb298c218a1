// Large buffers (pixmaps, planes) on transparent huge pages where the system allows it on request.
// Touching tens of megabytes of fresh memory page by page costs far more than the filters
// themselves on some virtual machines.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// v = n copies of value, asking for huge pages before the memory is first touched.
template <class T>
void AssignHuge(std::vector<T>& v, size_t n, T value = T()) {
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  std::vector<T>().swap(v);
  v.reserve(n);
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(v.data()) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(v.data()) + n * sizeof(T)) & ~(kHuge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a hint only
  v.resize(n, value);
}
