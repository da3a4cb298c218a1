// BMP reading: stb_image (compiled here, privately, for BMP only) for the uncompressed kinds, a
// decoder of our own for the run-length compressed ones (RLE8, RLE4), which stb_image refuses.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "codec/pixmap_codec.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS kMaxPixmapSide
// Third-party code: its unused-function and unused-parameter warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

uint32_t Le(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// stb_image reads past the end of the data as zeros and returns the picture anyway; a file that
// does not hold every row its header promises is refused here instead.
bool HeaderFitsData(const uint8_t* d, size_t size) {
  if (size < 26) return false;
  int64_t offset = Le(d + 10, 4);
  uint32_t headerSize = Le(d + 14, 4);
  int64_t w, h, bpp;
  if (headerSize == 12) {
    w = Le(d + 18, 2);
    h = Le(d + 20, 2);
    bpp = Le(d + 24, 2);
  } else {
    if (size < 30) return false;
    w = int32_t(Le(d + 18, 4));
    h = int32_t(Le(d + 22, 4));
    bpp = Le(d + 28, 2);
  }
  if (h < 0) h = -h;  // negative height: rows stored top-down
  if (!PixmapSizeAllowed(w, h) || bpp < 1 || bpp > 32) return false;
  int64_t rowBytes = (w * bpp + 31) / 32 * 4;
  return offset >= 0 && offset + rowBytes * h <= int64_t(size);
}

constexpr uint32_t kRle8 = 1, kRle4 = 2;

// Run-length compressed pixels: pairs (count, index) repeat an index (RLE4: two alternating
// indices, one per nibble); a zero count escapes to end of line (0), end of picture (1), a jump
// (2, dx, dy) or a literal run (n >= 3 indices, padded to an even number of bytes). Rows go from
// the bottom up. Pixels that the data jumps over stay transparent, as browsers show them. Every
// step consumes input, and pixels beyond a row's end are dropped, so the work is bounded by the
// file's and the picture's size.
PixmapPtr DecodeRle(const uint8_t* d, size_t size, uint32_t compression) {
  const uint32_t headerSize = Le(d + 14, 4);
  const int64_t w = int32_t(Le(d + 18, 4)), rawH = int32_t(Le(d + 22, 4));
  const uint32_t bpp = Le(d + 28, 2), colours = Le(d + 46, 4);
  const int64_t h = rawH < 0 ? -rawH : rawH;
  if (bpp != (compression == kRle8 ? 8u : 4u)) return nullptr;
  if (!PixmapSizeAllowed(w, h)) {
    RefuseDecode(kPictureTooLarge);
    return nullptr;
  }
  const uint32_t maxColours = 1u << bpp;
  const uint32_t paletteSize = colours == 0 || colours > maxColours ? maxColours : colours;
  const uint64_t paletteAt = 14 + uint64_t(headerSize), offset = Le(d + 10, 4);
  if (paletteAt + uint64_t(paletteSize) * 4 > size || offset >= size) return nullptr;
  uint32_t palette[256] = {};  // indices past the palette show black
  for (uint32_t i = 0; i < paletteSize; ++i) {
    const uint8_t* c = d + paletteAt + 4 * i;
    palette[i] = 0xFF000000u | uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
  }

  PixmapPtr out = NewPixmap(int(w), int(h), kARGB32);  // all transparent until written
  if (!out) return nullptr;
  int64_t x = 0, row = 0;  // row counts from the first stored row
  bool complete = false;
  auto plot = [&](uint32_t index) {
    if (x < w && row < h) out->at(int(x), int(rawH < 0 ? row : h - 1 - row)) = palette[index];
    ++x;
  };
  const uint8_t* p = d + offset;
  const uint8_t* end = d + size;
  while (end - p >= 2 && row < h) {
    const uint8_t count = p[0], value = p[1];
    p += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i)
        plot(compression == kRle8 ? value : (i % 2 ? value & 0xF : value >> 4));
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of picture
      complete = true;
      break;
    } else if (value == 2) {  // jump right and up
      if (end - p < 2) return nullptr;
      x += p[0];
      row += p[1];
      p += 2;
    } else {  // literal run of `value` indices
      const size_t bytes = compression == kRle8 ? value : (size_t(value) + 1) / 2;
      if (size_t(end - p) < bytes) return nullptr;
      for (int i = 0; i < value; ++i)
        plot(compression == kRle8 ? p[i] : (i % 2 ? p[i / 2] & 0xF : p[i / 2] >> 4));
      p += bytes + (bytes & 1);
    }
  }
  // Data that stops before the last row is a cut-off file; without the end marker after it, it
  // is merely careless.
  if (!complete && row < h) return nullptr;
  if (std::all_of(out->px.begin(), out->px.end(), [](uint32_t v) { return v >> 24 == 255; }))
    out->format = kRGB24;
  return out;
}

}  // namespace

PixmapPtr DecodeBmpPixmap(const uint8_t* data, size_t size) {
  if (size < 2 || data[0] != 'B' || data[1] != 'M' || size > size_t(INT32_MAX)) return nullptr;
  if (size >= 54 && Le(data + 14, 4) >= 40) {
    const uint32_t compression = Le(data + 30, 4);
    if (compression == kRle8 || compression == kRle4) return DecodeRle(data, size, compression);
  }
  if (!HeaderFitsData(data, size)) return nullptr;
  int w = 0, h = 0, channels = 0;
  stbi_uc* rgba = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
  if (!rgba) return nullptr;
  PixmapPtr out = NewPixmap(w, h, channels == 4 ? kARGB32 : kRGB24);
  if (out) {
    const stbi_uc* s = rgba;
    for (uint32_t& px : out->px) {
      px = uint32_t(s[3]) << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
      s += 4;
    }
  }
  stbi_image_free(rgba);
  return out;
}
