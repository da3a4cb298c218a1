// Large buffers (pixmaps, planes) on transparent huge pages where the system allows it on request.
// Touching tens of megabytes of fresh memory page by page costs far more than the filters
// themselves on some virtual machines.
#pragma once

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/parallel.h"

// v = n elements, asking for huge pages before the memory is first touched. An UnfilledVector's
// elements are left as the system hands them out; any other vector's are value-initialised.
template <class T, class Alloc>
void AllocateOnHugePages(std::vector<T, Alloc>& v, size_t n) {
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  std::vector<T, Alloc>().swap(v);
  v.reserve(n);
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(v.data()) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(v.data()) + n * sizeof(T)) & ~(kHuge - 1);
  if (end > begin) {
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a hint only
    // The kernel clears each fresh page on first touch; faulting the pages in from all cores
    // first shares that out. Where the call is not known, the first writes fault them in.
    const size_t pages = (end - begin) / kHuge;
    ForEachChunk(int(pages), int(std::max<size_t>(1, pages / 8)), WorkerCount(0), [&](int p0, int p1) {
      madvise(reinterpret_cast<void*>(begin + p0 * kHuge), size_t(p1 - p0) * kHuge, MADV_POPULATE_WRITE);
    });
  }
  v.resize(n);
}

// Every element of v set to value, from all cores.
template <class T, class Alloc>
void FillOnAllCores(std::vector<T, Alloc>& v, T value) {
  constexpr size_t kChunk = size_t(1) << 20;
  const size_t n = v.size(), chunks = (n + kChunk - 1) / kChunk;
  ForEachChunk(int(chunks), 1, chunks > 1 ? WorkerCount(0) : 1, [&](int c0, int c1) {
    std::fill(v.data() + size_t(c0) * kChunk, v.data() + std::min(n, size_t(c1) * kChunk), value);
  });
}

// Pixmaps and planes come and go with the history. glibc raises its mmap threshold to the size of
// any large block freed, after which the next ones are carved from the heap and stay with the
// process when freed: a picture's worth of memory more from the third result on. A fixed
// threshold keeps every large buffer mapped on its own, given back as soon as it is freed.
inline void ReturnLargeBuffersWhenFreed() { mallopt(M_MMAP_THRESHOLD, 4 << 20); }
