// JPEG reading and writing with libjpeg-turbo. Errors longjmp back to the setjmp in Decode/Encode,
// so no object with a destructor lives in those frames.
#include <stdio.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>

#include "platform/pixmap_codec.h"

namespace {

constexpr bool kLittleEndian = std::endian::native == std::endian::little;
// Four output bytes that form one host-order ARGB word with alpha 0xFF.
constexpr J_COLOR_SPACE kHostArgb = kLittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
constexpr J_COLOR_SPACE kHostXrgb = kLittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;

struct ErrorManager {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr cinfo) {
  longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// libjpeg only warns when the data ends early and then pads the picture with grey; a cut-off file
// must fail instead of giving half a picture. Other warnings (stray bytes) are harmless.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER))
    Fail(cinfo);
}

void InstallErrors(ErrorManager& err) {
  jpeg_std_error(&err.mgr);
  err.mgr.error_exit = Fail;
  err.mgr.emit_message = OnMessage;
}

// CMYK from Adobe applications is stored inverted; others are plain.
uint32_t CmykToArgb(const uint8_t* c, bool inverted) {
  auto ch = [&](int i) { return inverted ? uint32_t(c[i]) : 255u - c[i]; };
  uint32_t k = ch(3);
  auto mix = [&](int i) { return (ch(i) * k + 127) / 255; };
  return 0xFF000000u | mix(0) << 16 | mix(1) << 8 | mix(2);
}

void ConvertCmykRow(uint32_t* row, int w, bool inverted) {
  // Converted in place: each pixel's 4 bytes are read before being overwritten.
  for (int x = 0; x < w; ++x) {
    uint8_t c[4];
    std::memcpy(c, &row[x], 4);
    row[x] = CmykToArgb(c, inverted);
  }
}

bool DecodeJpeg(jpeg_decompress_struct& cinfo, ErrorManager& err, const uint8_t* data, size_t size,
                PixmapPtr& out) {
  if (setjmp(err.jump)) return false;
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (!PixmapSizeAllowed(cinfo.image_width, cinfo.image_height)) return false;
  bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : kHostArgb;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 4) return false;
  out = NewPixmap(int(cinfo.output_width), int(cinfo.output_height), kRGB24);
  if (!out) return false;
  while (cinfo.output_scanline < cinfo.output_height) {
    int y = int(cinfo.output_scanline);
    JSAMPROW row = reinterpret_cast<JSAMPROW>(&out->at(0, y));
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) return false;
    if (cmyk) ConvertCmykRow(&out->at(0, y), out->w, cinfo.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

bool EncodeJpeg(jpeg_compress_struct& cinfo, ErrorManager& err, FILE* f, const Pixmap& p,
                int quality) {
  if (setjmp(err.jump)) return false;
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = JDIMENSION(p.w);
  cinfo.image_height = JDIMENSION(p.h);
  cinfo.input_components = 4;
  cinfo.in_color_space = kHostXrgb;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg never writes through the row pointer when compressing.
    JSAMPROW row = reinterpret_cast<JSAMPROW>(
        const_cast<uint32_t*>(p.px.data() + size_t(cinfo.next_scanline) * size_t(p.w)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  return true;
}

}  // namespace

PixmapPtr DecodeJpegPixmap(const uint8_t* data, size_t size) {
  if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) return nullptr;
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  InstallErrors(err);
  cinfo.err = &err.mgr;
  PixmapPtr out;
  bool ok = DecodeJpeg(cinfo, err, data, size, out);
  jpeg_destroy_decompress(&cinfo);
  return ok ? out : nullptr;
}

bool SavePixmapAsJPEG(const PixmapPtr& p, const std::string& path, int quality) {
  if (!p || p->w < 1 || p->h < 1 || p->px.size() != size_t(p->w) * size_t(p->h)) return false;
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  InstallErrors(err);
  cinfo.err = &err.mgr;
  bool ok = EncodeJpeg(cinfo, err, f, *p, quality);
  jpeg_destroy_compress(&cinfo);
  return FinishWrittenFile(f, path, ok);
}
