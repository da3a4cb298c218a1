// The rows of a column for distortions symmetric about the centre row cy: rows cy + b and cy - b
// lie at the same distance from the centre in opposite directions, so whatever depends on the
// distance is worked out once for both.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The rows y0..y1-1 of a column of rows 0..maxY and their mirror rows inside it, as the rows to
// work out: each pair at its row below the centre (rows[i]) with the row above it to fill too
// (mirrors[i], -1 for a row alone). Over the whole column every row comes once.
struct MirroredRows {
  std::vector<int> rows, mirrors;

  void Of(int64_t cy, int maxY, int y0, int y1) {
    rows.clear();
    mirrors.clear();
    for (int y = y0; y < y1; ++y) {
      const int64_t m = 2 * cy - y;
      const bool paired = m != y && m >= 0 && m <= maxY;
      if (paired && m > y && m < y1) continue;  // comes with row m
      rows.push_back(paired ? int(std::max<int64_t>(y, m)) : y);
      mirrors.push_back(paired ? int(std::min<int64_t>(y, m)) : -1);
    }
  }
  // Whether any of the `count` entries from i on has a mirror row.
  bool AnyMirror(size_t i, int count) const {
    return std::any_of(mirrors.begin() + std::ptrdiff_t(i), mirrors.begin() + std::ptrdiff_t(i) + count,
                       [](int row) { return row >= 0; });
  }
};
