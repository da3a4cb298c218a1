/*
 * Packs a pixmap into zstd-compressed bands and unpacks it again. Packing splits each band into
 * four difference planes and compresses the bands in parallel into separate vectors. It then joins
 * those vectors into one block and records where each band ends. Unpacking checks those ends,
 * decompresses the bands in parallel and rebuilds the words with Join. Each worker keeps its zstd
 * context and scratch buffers thread_local, and a shared atomic flag stops the remaining bands and
 * turns the result into nullptr.
 */
#include "document/packed_picture.h"

#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <new>

#include "platform/parallel.h"

namespace {

// Level 1: the differences of a photo are noise that only the entropy stage shrinks, and the
// match search of higher levels costs time without finding much more. The checksum lets a
// damaged band be refused instead of shown.
struct Compressor {
  ZSTD_CCtx* ctx = ZSTD_createCCtx();
  Compressor() {
    ZSTD_CCtx_setParameter(ctx, ZSTD_c_compressionLevel, 1);
    ZSTD_CCtx_setParameter(ctx, ZSTD_c_checksumFlag, 1);
  }
  ~Compressor() { ZSTD_freeCCtx(ctx); }
};

struct Decompressor {
  ZSTD_DCtx* ctx = ZSTD_createDCtx();
  ~Decompressor() { ZSTD_freeDCtx(ctx); }
};

// Rows in a band: kPackedBandRows, fewer for the last; h = 70 gives 32, 32 and 6.
size_t BandRows(int h, int band) { return size_t(std::min(kPackedBandRows, h - band * kPackedBandRows)); }

// Rows of the band into four byte planes of w * rows each: alpha, green, red - green,
// blue - green, every byte as its difference from the same byte of the pixel to its left.
void Split(const uint32_t* rows, size_t w, size_t n, uint8_t* out) {
  uint8_t *A = out, *G = out + n, *R = out + 2 * n, *B = out + 3 * n;
  for (size_t i = 0; i < n; i += w) {
    // Predictors restart at zero on every row, so each row's first pixel is stored against zero.
    uint8_t pa = 0, pr = 0, pg = 0, pb = 0;
    for (size_t x = 0; x < w; ++x) {
      const uint32_t v = rows[i + x];
      const uint8_t a = uint8_t(v >> 24), r = uint8_t(v >> 16), g = uint8_t(v >> 8), b = uint8_t(v);
      A[i + x] = uint8_t(a - pa);
      G[i + x] = uint8_t(g - pg);
      // All arithmetic wraps modulo 256, which lets Join invert it exactly.
      R[i + x] = uint8_t((r - g) - (pr - pg));
      B[i + x] = uint8_t((b - g) - (pb - pg));
      pa = a, pr = r, pg = g, pb = b;
    }
  }
}

// Split undone.
void Join(const uint8_t* in, size_t w, size_t n, uint32_t* rows) {
  const uint8_t *A = in, *G = in + n, *R = in + 2 * n, *B = in + 3 * n;
  for (size_t i = 0; i < n; i += w) {
    uint8_t a = 0, r = 0, g = 0, b = 0;
    for (size_t x = 0; x < w; ++x) {
      const uint8_t ng = uint8_t(g + G[i + x]);
      // Uses the previous r and g before g is overwritten below; moving g = ng up would predict
      // from the new green.
      r = uint8_t(ng + uint8_t(R[i + x] + uint8_t(r - g)));
      b = uint8_t(ng + uint8_t(B[i + x] + uint8_t(b - g)));
      g = ng;
      a = uint8_t(a + A[i + x]);
      rows[i + x] = uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
  }
}

}  // namespace

std::shared_ptr<const PackedPicture> PackPicture(const Pixmap& picture, int workers) {
  const size_t w = size_t(std::max(0, picture.w));
  if (picture.w < 1 || picture.h < 1 || picture.px.size() < w * size_t(picture.h)) return nullptr;
  try {
    auto packed = std::make_shared<PackedPicture>();
    packed->w = picture.w;
    packed->h = picture.h;
    packed->format = picture.format;
    // Rounds up: h = 70 gives (70 + 31) / 32 = 3 bands.
    const int count = (picture.h + kPackedBandRows - 1) / kPackedBandRows;
    std::vector<std::vector<uint8_t>> bands;
    bands.resize(size_t(count));
    std::atomic<bool> failed{false};
    ForEachChunk(count, 1, WorkerCount(workers), [&](int first, int end) {
      try {
        // Reused by this thread across bands and later calls, so each band allocates nothing once
        // the buffers have grown.
        thread_local Compressor compressor;
        thread_local std::vector<uint8_t> split, out;
        for (int band = first; band < end && !failed; ++band) {
          const size_t n = w * BandRows(picture.h, band);
          split.resize(4 * n);
          Split(picture.px.data() + size_t(band) * kPackedBandRows * w, w, n, split.data());
          // zstd's worst-case size, so out always has room for the compressed band.
          out.resize(ZSTD_compressBound(split.size()));
          const size_t size = ZSTD_compress2(compressor.ctx, out.data(), out.size(), split.data(), split.size());
          if (ZSTD_isError(size)) {
            failed = true;
            return;
          }
          // Each band gets its own vector because workers finish in any order; only the compressed
          // length is copied.
          bands[size_t(band)].assign(out.begin(), out.begin() + std::ptrdiff_t(size));
        }
      } catch (const std::bad_alloc&) {
        failed = true;
      }
    });
    if (failed) return nullptr;
    size_t size = 0;
    for (const std::vector<uint8_t>& band : bands) size += band.size();
    packed->bytes.reserve(size);
    // Joins the bands in order and records each band's end offset. Each band's vector is freed
    // right after copying, so peak memory stays near one copy of the packed data.
    for (std::vector<uint8_t>& band : bands) {
      packed->bytes.insert(packed->bytes.end(), band.begin(), band.end());
      packed->ends.push_back(packed->bytes.size());
      std::vector<uint8_t>().swap(band);
    }
    return packed;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

PixmapPtr UnpackPicture(const PackedPicture& packed, int workers, PixmapPtr into) {
  const int count = (packed.h + kPackedBandRows - 1) / kPackedBandRows;
  // The tests run in order: with h >= 1 there is at least one band, so ends.back() is reached only
  // on a non-empty ends.
  if (packed.w < 1 || packed.h < 1 || int(packed.ends.size()) != count || packed.ends.back() != packed.bytes.size())
    return nullptr;
  // Ends must not decrease, so every band's range begin..end is valid.
  for (int band = 1; band < count; ++band)
    if (packed.ends[size_t(band)] < packed.ends[size_t(band - 1)]) return nullptr;
  try {
    PixmapPtr picture;
    // Reuses `into` only if it has exactly w * h pixels; otherwise fresh memory is allocated.
    if (into && into->px.size() == size_t(packed.w) * size_t(packed.h)) {
      picture = std::move(into);
      picture->w = packed.w;
      picture->h = packed.h;
      picture->format = packed.format;
    } else {
      picture = NewPixmapToFill(packed.w, packed.h, packed.format);
    }
    if (!picture) return nullptr;
    const size_t w = size_t(packed.w);
    std::atomic<bool> failed{false};
    ForEachChunk(count, 1, WorkerCount(workers), [&](int first, int end) {
      try {
        thread_local Decompressor decompressor;
        thread_local std::vector<uint8_t> split;
        for (int band = first; band < end && !failed; ++band) {
          const size_t n = w * BandRows(packed.h, band);
          split.resize(4 * n);
          // Band 0 starts at offset 0; every other band starts where the previous one ended.
          const size_t begin = band == 0 ? 0 : packed.ends[size_t(band - 1)];
          const size_t size = ZSTD_decompressDCtx(decompressor.ctx, split.data(), split.size(),
                                                  packed.bytes.data() + begin, packed.ends[size_t(band)] - begin);
          if (size != split.size()) {  // an error code is never the size either
            failed = true;
            return;
          }
          Join(split.data(), w, n, picture->px.data() + size_t(band) * kPackedBandRows * w);
        }
      } catch (const std::bad_alloc&) {
        failed = true;
      }
    });
    return failed ? nullptr : picture;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
