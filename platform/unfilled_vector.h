// Vectors for pixmaps and planes that leave new elements unwritten. These buffers are tens of
// megabytes and are filled in full right after they are made; zeroing them first would cost as
// much as many a filter. Fresh memory from the system is zero anyway.
#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class T>
struct UnfilledAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnfilledAllocator<U>;
  };
  UnfilledAllocator() = default;
  template <class U>
  UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
  // resize(n) and the like: default-initialised, which for bytes and words writes nothing.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <class T>
using UnfilledVector = std::vector<T, UnfilledAllocator<T>>;
