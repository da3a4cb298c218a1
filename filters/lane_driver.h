// The walks that feed a distortion's lanes (filters/degree_math.h) four points at a time. A
// filter gives only its kernel, which works out the sources of the four points (x[l], y[l]) and
// hands them over as store(l, source) for the lanes l < lanes; the walks are inlined into the
// filter's own entry points, whose target (LUMORA_VECTOR_CLONES) decides the instructions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/planes.h"
#include "filters/degree_math.h"
#include "filters/mirrored_rows.h"

namespace lane_driver {

// The points (x, y[i]) for i < count, or with kAlongRow the points (x[i], y) with y = fixed:
// kernel(x, y, lanes, store).
template <bool kAlongRow = false, class Kernel>
DEGREE_MATH_INLINE void Points(float fixed, const float* along, size_t count, SourcePos* out, const Kernel& kernel) {
  using namespace degree_math;
  for (size_t i = 0; i < count; i += 4) {
    const int lanes = count - i < 4 ? int(count - i) : 4;
    const V4 line = Lanes(along + i, size_t(lanes));
    const auto store = [&](int l, SourcePos s) __attribute__((always_inline)) { out[i + size_t(l)] = s; };
    if constexpr (kAlongRow)
      kernel(line, Splat(fixed), lanes, store);
    else
      kernel(Splat(fixed), line, lanes, store);
  }
}

// The whole pixels of column x, out[y] for the rows y0..y1-1 and their mirror rows about row cy
// inside the picture (MirroredRows). Rows cy + b and cy - b lie at the same distance from the
// centre in opposite directions, so the kernel works out a pair at once:
// kernel(x, y, lanes, anyMirror, store, storeMirror) with y the rows at or below the centre,
// storeMirror for the rows above (anyMirror: whether any of the lanes has one).
template <class Kernel>
DEGREE_MATH_INLINE void MirroredColumn(int64_t cy, int maxY, int x, int y0, int y1, SourcePos* out,
                                       const Kernel& kernel) {
  using namespace degree_math;
  thread_local MirroredRows pairs;
  pairs.Of(cy, maxY, y0, y1);
  const size_t n = pairs.rows.size();
  for (size_t i = 0; i < n; i += 4) {
    const int lanes = n - i < 4 ? int(n - i) : 4;
    const int* rows = pairs.rows.data() + i;
    const int* mirrors = pairs.mirrors.data() + i;
    kernel(
        Splat(double(x)), Lanes(rows, size_t(lanes)), lanes, pairs.AnyMirror(i, lanes),
        [&](int l, SourcePos s) __attribute__((always_inline)) { out[rows[l]] = s; },
        [&](int l, SourcePos s) __attribute__((always_inline)) {
          if (mirrors[l] >= 0) out[mirrors[l]] = s;
        });
  }
}

}  // namespace lane_driver
