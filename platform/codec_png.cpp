// PNG reading and writing with libpng. libpng reports errors by longjmp, so everything with a
// destructor lives outside the function that calls setjmp, and the pixmap is allocated only after
// the header passed the size limits.
#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/pixmap_codec.h"

namespace {

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (n > r->size - r->pos) png_error(png, "truncated");
  memcpy(out, r->data + r->pos, n);
  r->pos += n;
}

void Quiet(png_structp, png_const_charp) {}

[[noreturn]] void Fail(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }

// Sets up 8-bit output with 4 bytes per pixel laid out as one host-order ARGB word.
void SetArgbTransforms(png_structp png, png_infop info) {
  png_set_expand(png);  // palette, low-bit grey and tRNS become 8-bit channels with alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  if (!(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) &&
      !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, kLittleEndian ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
  if (kLittleEndian)
    png_set_bgr(png);
  else
    png_set_swap_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// Returns false when libpng gave up; `out` is then left for the caller to drop.
bool DecodePng(png_structp png, png_infop info, PixmapPtr& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kMaxPixmapSide, kMaxPixmapSide);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!PixmapSizeAllowed(w, h)) return false;
  bool alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) ||
               png_get_valid(png, info, PNG_INFO_tRNS);
  SetArgbTransforms(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 4) return false;
  out = NewPixmap(int(w), int(h), alpha ? kARGB32 : kRGB24);
  if (!out) return false;
  int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < h; ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(&out->at(0, int(y))), nullptr);
  return true;
}

}  // namespace

PixmapPtr DecodePngPixmap(const uint8_t* data, size_t size) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return nullptr;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  if (!png) return nullptr;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  MemoryReader reader{data, size, 0};
  png_set_read_fn(png, &reader, ReadFromMemory);
  PixmapPtr out;
  bool ok = DecodePng(png, info, out);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok ? out : nullptr;
}

namespace {

// Rows are converted one at a time into `row` (sized by the caller, outside the setjmp frame).
bool EncodePng(png_structp png, png_infop info, FILE* f, const Pixmap& p, int level,
               std::vector<uint8_t>& row, const std::string& recipe) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  // A fully opaque picture is written without its alpha channel: the same pixels, a quarter less
  // to compress.
  const bool alpha = p.format == kARGB32 && !std::all_of(p.px.begin(), p.px.end(), [](uint32_t v) {
    return v >> 24 == 255;
  });
  png_set_IHDR(png, info, png_uint_32(p.w), png_uint_32(p.h), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, std::clamp(level, 0, 9));
  if (!recipe.empty()) {
    // Latin-1 tEXt where the text allows it (most readers show it), UTF-8 iTXt otherwise.
    const bool ascii = std::all_of(recipe.begin(), recipe.end(), [](char c) { return c > 0; });
    png_text text{};
    text.compression = ascii ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE;
    text.key = const_cast<char*>(kRecipeKey);
    text.text = const_cast<char*>(recipe.c_str());
    text.text_length = recipe.size();
    png_set_text(png, info, &text, 1);
  }
  png_write_info(png, info);
  for (int y = 0; y < p.h; ++y) {
    uint8_t* o = row.data();
    for (int x = 0; x < p.w; ++x) {
      uint32_t v = p.at(x, y);
      *o++ = uint8_t(v >> 16);
      *o++ = uint8_t(v >> 8);
      *o++ = uint8_t(v);
      if (alpha) *o++ = uint8_t(v >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool SavePixmapAsPNG(const PixmapPtr& p, const std::string& path, int level, const std::string& recipe) {
  if (!p || p->w < 1 || p->h < 1 || p->px.size() != size_t(p->w) * size_t(p->h)) return false;
  std::vector<uint8_t> row(size_t(p->w) * 4);
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png && info) ok = EncodePng(png, info, f, *p, level, row, recipe);
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return FinishWrittenFile(f, path, ok);
}
