// Internal to the platform layer: what the JPEG decoder and encoders share.
#pragma once

#include <stdio.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <bit>
#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

#include "codec/pixmap_codec.h"

namespace jpeg_common {

inline constexpr bool kLittleEndian = std::endian::native == std::endian::little;
// Four bytes that form one host-order ARGB word with alpha 0xFF.
inline constexpr J_COLOR_SPACE kHostArgb = kLittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
inline constexpr J_COLOR_SPACE kHostXrgb = kLittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// libjpeg's errors longjmp to `jump`, so no object with a destructor may live in a frame between
// the setjmp and the library call.
struct ErrorManager {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

[[noreturn]] inline void Fail(j_common_ptr cinfo) {
  // Past the memory cap libjpeg asks for a backing store, which this build has not.
  const int code = cinfo->err->msg_code;
  if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY)
    RefuseDecode("a JPEG picture that needs more memory to decode than it allows (256 MB)");
  longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// libjpeg only warns when the data ends early and then pads the picture with grey; a cut-off file
// must fail instead of giving half a picture. Other warnings (stray bytes) are harmless.
inline void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER))
    Fail(cinfo);
}

inline void InstallErrors(ErrorManager& err) {
  jpeg_std_error(&err.mgr);
  err.mgr.error_exit = Fail;
  err.mgr.emit_message = OnMessage;
}

// The encoder's settings for a w x h picture of host-order XRGB words, everything but the
// Huffman tables: every encoder of the program gives the same blocks.
inline void SetEncoderDefaults(jpeg_compress_struct& cinfo, int w, int h, int quality) {
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = 4;
  cinfo.in_color_space = kHostXrgb;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
}

// The decoder's count of the blocks its scans visit, against the work allowed (codec_jpeg.cpp).
struct ProgressMonitor {
  jpeg_progress_mgr mgr;
  int lastScan = 0;
  int64_t blockVisits = 0;  // blocks of all scans so far
  int64_t allowedVisits = 0;
};

// Header, size check, the work bounds and the 4-byte output form; the whole-picture decoder and
// the row streams share it so that both give the same pixels. The segments that carry metadata
// are kept for ReadMetadata. Runs under the caller's setjmp.
bool StartDecompress(jpeg_decompress_struct& cinfo, ProgressMonitor& monitor, const uint8_t* data, size_t size);
// The profile, EXIF, XMP and orientation of a picture whose decompression has started.
void ReadMetadata(jpeg_decompress_struct& cinfo, DecodedExtras& extras);
// Reads the next row into `row` as host-order ARGB words. Runs under the caller's setjmp.
bool ReadRow(jpeg_decompress_struct& cinfo, uint32_t* row);

// What a written JPEG carries besides its pixels, each left out when empty.
struct JpegHeader {
  std::vector<uint8_t> exif;  // TIFF structure
  std::string xmp;
  std::vector<uint8_t> icc;
  std::string comment;  // the recipe's
};
// The header of a w x h picture with `recipe` and the metadata of the picture it was made from
// (none: null); a recipe or block too long for its segment is left out rather than cut.
JpegHeader HeaderFor(const std::string& recipe, const PictureMetadata* metadata, int w, int h);
// Writes the header's segments; runs under the caller's setjmp, after the picture's start.
void WriteHeader(jpeg_compress_struct& cinfo, const JpegHeader& header);

}  // namespace jpeg_common
