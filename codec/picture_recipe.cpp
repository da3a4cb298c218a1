// The recipe a saved picture carries: read from the PNG text chunks or JPEG comments before the
// pixels, without decoding them. libpng and libjpeg report errors by longjmp, so the frames that
// call setjmp hold nothing with a destructor.
#include <stdio.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "codec/picture_files.h"

namespace {

[[noreturn]] void PngFail(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
void PngQuiet(png_structp, png_const_charp) {}

// The text chunks before the picture data; the writer puts the recipe there.
bool PngRecipe(png_structp png, png_infop info, FILE* f, const char** text, size_t* length) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  // A chunk that claims gigabytes must not be allocated to find a line of text.
  png_set_chunk_malloc_max(png, 4u << 20);
  png_read_info(png, info);
  png_textp chunks = nullptr;
  const int n = png_get_text(png, info, &chunks, nullptr);
  for (int i = 0; i < n; ++i)
    if (std::strcmp(chunks[i].key, kRecipeKey) == 0) {
      *text = chunks[i].text;
      *length = chunks[i].compression >= PNG_ITXT_COMPRESSION_NONE ? chunks[i].itxt_length
                                                                   : chunks[i].text_length;
      return true;
    }
  return false;
}

std::string ReadPngRecipe(FILE* f) {
  std::string recipe;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const char* text = nullptr;
  size_t length = 0;
  if (png && info && PngRecipe(png, info, f, &text, &length) && text) recipe.assign(text, length);
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  return recipe;
}

struct JpegErrors {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1); }
void JpegQuiet(j_common_ptr, int) {}

// The first comment that starts with "lumora-recipe: ".
bool JpegRecipe(jpeg_decompress_struct& cinfo, JpegErrors& err, FILE* f, const char** text, size_t* length) {
  if (setjmp(err.jump)) return false;
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  const size_t keyLength = std::strlen(kRecipeKey);
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    const char* data = reinterpret_cast<const char*>(m->data);
    if (m->data_length >= keyLength + 2 && std::memcmp(data, kRecipeKey, keyLength) == 0 &&
        std::memcmp(data + keyLength, ": ", 2) == 0) {
      *text = data + keyLength + 2;
      *length = m->data_length - keyLength - 2;
      return true;
    }
  }
  return false;
}

std::string ReadJpegRecipe(FILE* f) {
  std::string recipe;
  jpeg_decompress_struct cinfo{};
  JpegErrors err{};
  jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  err.mgr.emit_message = JpegQuiet;
  cinfo.err = &err.mgr;
  const char* text = nullptr;
  size_t length = 0;
  if (JpegRecipe(cinfo, err, f, &text, &length)) recipe.assign(text, length);
  jpeg_destroy_decompress(&cinfo);
  return recipe;
}

}  // namespace

std::string ReadPictureRecipe(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return {};
  unsigned char head[8] = {};
  const size_t n = fread(head, 1, sizeof head, f);
  std::string recipe;
  if (n == 8 && png_sig_cmp(head, 0, 8) == 0) {
    rewind(f);
    recipe = ReadPngRecipe(f);
  } else if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
    rewind(f);
    recipe = ReadJpegRecipe(f);
  }
  fclose(f);
  return recipe;
}
