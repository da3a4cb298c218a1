// Large buffers (pixmaps, planes) on transparent huge pages where the system allows it on request.
// Touching tens of megabytes of fresh memory page by page costs far more than the filters
// themselves on some virtual machines.
#pragma once

#include <malloc.h>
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

// Pixmaps and planes come and go with the history. glibc raises its mmap threshold to the size of
// any large block freed, after which the next ones are carved from the heap and stay with the
// process when freed: a picture's worth of memory more from the third result on. A fixed
// threshold keeps every large buffer mapped on its own, given back as soon as it is freed.
inline void ReturnLargeBuffersWhenFreed() { mallopt(M_MMAP_THRESHOLD, 4 << 20); }
