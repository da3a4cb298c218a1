// Pixels kept column after column, turned into rows and split into channel planes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The first h rows of the n columns of a column-major band (column c at band + c * columnStride)
// into the rows of a row-major picture (row y at rows + y * stride), four by four: a band walked
// one pixel at a time reads columnStride words apart and stalls on every read.
inline void ColumnsToRows(const uint32_t* band, size_t h, int n, uint32_t* rows, size_t stride,
                          size_t columnStride) {
  using U4 = uint32_t __attribute__((vector_size(16)));
  const auto load = [](const uint32_t* p) {
    U4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
  };
  const auto store = [](uint32_t* p, U4 v) { std::memcpy(p, &v, sizeof v); };
  const int n4 = n & ~3;
  const size_t h4 = h & ~size_t(3);
  for (size_t y = 0; y < h4; y += 4) {
    uint32_t* row = rows + y * stride;
    for (int c = 0; c < n4; c += 4) {
      const uint32_t* col = band + size_t(c) * columnStride + y;
      const U4 a = load(col), b = load(col + columnStride);
      const U4 d = load(col + 2 * columnStride), e = load(col + 3 * columnStride);
      const U4 ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5), ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
      const U4 de0 = __builtin_shufflevector(d, e, 0, 4, 1, 5), de1 = __builtin_shufflevector(d, e, 2, 6, 3, 7);
      store(row + c, __builtin_shufflevector(ab0, de0, 0, 1, 4, 5));
      store(row + stride + c, __builtin_shufflevector(ab0, de0, 2, 3, 6, 7));
      store(row + 2 * stride + c, __builtin_shufflevector(ab1, de1, 0, 1, 4, 5));
      store(row + 3 * stride + c, __builtin_shufflevector(ab1, de1, 2, 3, 6, 7));
    }
    for (int c = n4; c < n; ++c)
      for (size_t i = 0; i < 4; ++i) row[i * stride + size_t(c)] = band[size_t(c) * columnStride + y + i];
  }
  for (size_t y = h4; y < h; ++y)
    for (int c = 0; c < n; ++c) rows[y * stride + size_t(c)] = band[size_t(c) * columnStride + y];
}

// The same for a band of columns exactly h rows long.
inline void ColumnsToRows(const uint32_t* band, size_t h, int n, uint32_t* rows, size_t stride) {
  ColumnsToRows(band, h, n, rows, stride, h);
}

// plane[i] = byte `shift / 8` of argb[i], for i < n. One plane at a time through plain pointers:
// written through the vectors, every byte store could change their own pointers, which would
// then be fetched again after each one.
inline void SplitByte(const uint32_t* argb, size_t n, int shift, uint8_t* plane) {
  for (size_t i = 0; i < n; ++i) plane[i] = uint8_t(argb[i] >> shift);
}
