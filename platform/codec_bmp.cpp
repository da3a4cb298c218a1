// BMP reading with stb_image (compiled here, privately, for BMP only).
#include <cstdlib>
#include <cstring>

#include "platform/pixmap_codec.h"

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

}  // namespace

PixmapPtr DecodeBmpPixmap(const uint8_t* data, size_t size) {
  if (size < 2 || data[0] != 'B' || data[1] != 'M' || size > size_t(INT32_MAX)) return nullptr;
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
