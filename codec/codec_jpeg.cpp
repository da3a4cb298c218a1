// JPEG reading and writing with libjpeg-turbo. Errors longjmp back to the setjmp in Decode/Encode,
// so no object with a destructor lives in those frames.
#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "codec/jpeg_common.h"
#include "codec/jpeg_strips.h"
#include "codec/pixmap_codec.h"
#include "platform/parallel.h"
#include "platform/raster.h"

using namespace jpeg_common;

namespace {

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

// Every scan of a progressive picture passes over the whole picture (or one colour of it), so a
// small file can keep the decoder busy for minutes by repeating a scan. The work is bounded in
// 8x8 blocks visited: the usual scripts visit each block about five times, the budget allows
// twelve, and at least five passes over the largest picture allowed (six million visits, about
// two seconds), so that big pictures are not refused for a sensible script and small ones not for
// their number of scans alone; besides, no more scans than the libjpeg-turbo tools accept.
// libjpeg calls the progress monitor while it reads the scans.
constexpr int kMaxScans = 500;
constexpr int64_t kMaxPassesPerBlock = 12;
constexpr int64_t kMinBlockVisits = kMaxPixmapPixels / 64 * 5;
// The decoder's own memory: mostly the coefficients of a progressive picture, 2 bytes a sample, so
// 4:2:0 colour up to the pixel limit fits, and full-resolution colour up to about 40 megapixels.
constexpr long kMaxDecoderMemory = 256L << 20;

constexpr const char* kTooManyScans = "a JPEG picture with an absurd number of scans";

void CountScans(j_common_ptr common) {
  auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto* m = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
  if (!cinfo->progressive_mode || cinfo->input_scan_number == m->lastScan) return;
  m->lastScan = cinfo->input_scan_number;
  for (int c = 0; c < cinfo->comps_in_scan; ++c) {
    const jpeg_component_info* comp = cinfo->cur_comp_info[c];
    m->blockVisits += int64_t(comp->width_in_blocks) * comp->height_in_blocks;
  }
  if (m->lastScan > kMaxScans || m->blockVisits > m->allowedVisits) {
    RefuseDecode(kTooManyScans);
    Fail(common);
  }
}

constexpr int kExifMarker = JPEG_APP0 + 1;  // EXIF and XMP
constexpr int kIccMarker = JPEG_APP0 + 2;
constexpr char kXmpKey[] = "http://ns.adobe.com/xap/1.0/";

// Rows of a picture with transparent parts as the window shows them, over black; the rows
// themselves when they are opaque. The copy lasts until the thread's next call.
const uint32_t* OverBlack(const uint32_t* rows, size_t n) {
  if (std::all_of(rows, rows + n, [](uint32_t v) { return v >> 24 == 255; })) return rows;
  thread_local std::vector<uint32_t> composed;
  composed.resize(n);
  std::transform(rows, rows + n, composed.begin(), raster::Premultiply);
  return composed.data();
}

bool IsCmyk(const jpeg_decompress_struct& cinfo) {
  return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

}  // namespace

namespace jpeg_common {

bool StartDecompress(jpeg_decompress_struct& cinfo, ProgressMonitor& monitor, const uint8_t* data,
                     size_t size) {
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_save_markers(&cinfo, kExifMarker, 0xFFFF);
  jpeg_save_markers(&cinfo, kIccMarker, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  if (!PixmapSizeAllowed(cinfo.image_width, cinfo.image_height)) {
    RefuseDecode(kPictureTooLarge);
    return false;
  }
  int64_t blocksPerPass = 0;
  for (int c = 0; c < cinfo.num_components; ++c)
    blocksPerPass += int64_t(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
  monitor.allowedVisits = std::max(kMaxPassesPerBlock * blocksPerPass, kMinBlockVisits);
  monitor.mgr.progress_monitor = CountScans;
  cinfo.progress = &monitor.mgr;
  cinfo.out_color_space = IsCmyk(cinfo) ? JCS_CMYK : kHostArgb;
  jpeg_start_decompress(&cinfo);
  return cinfo.output_components == 4;
}

bool ReadRow(jpeg_decompress_struct& cinfo, uint32_t* row) {
  JSAMPROW samples = reinterpret_cast<JSAMPROW>(row);
  if (jpeg_read_scanlines(&cinfo, &samples, 1) != 1) return false;
  if (IsCmyk(cinfo)) ConvertCmykRow(row, int(cinfo.output_width), cinfo.saw_Adobe_marker);
  return true;
}

void ReadMetadata(jpeg_decompress_struct& cinfo, DecodedExtras& extras) {
  JOCTET* icc = nullptr;
  unsigned int iccSize = 0;
  if (jpeg_read_icc_profile(&cinfo, &icc, &iccSize) && iccSize <= kMaxMetadataBytes)
    extras.metadata.icc.assign(icc, icc + iccSize);
  free(icc);
  const size_t xmpKey = sizeof kXmpKey;  // with its closing zero
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    if (m->marker != kExifMarker) continue;
    if (extras.metadata.exif.empty() && m->data_length > 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0)
      extras.metadata.exif = ExifBlock(m->data, m->data_length);
    else if (extras.metadata.xmp.empty() && m->data_length > xmpKey && std::memcmp(m->data, kXmpKey, xmpKey) == 0)
      extras.metadata.xmp.assign(reinterpret_cast<const char*>(m->data) + xmpKey, m->data_length - xmpKey);
  }
  extras.orientation = ExifOrientation(extras.metadata.exif);
}

// A segment holds at most 65533 bytes; a longer one is left out rather than cut.
JpegHeader HeaderFor(const std::string& recipe, const PictureMetadata* metadata, int w, int h) {
  constexpr size_t kSegment = 65533;
  JpegHeader header;
  if (!recipe.empty()) header.comment = std::string(kRecipeKey) + ": " + recipe;
  if (header.comment.size() > kSegment) header.comment.clear();
  if (!metadata) return header;
  header.exif = ExifForSaving(metadata->exif, w, h);
  if (header.exif.size() + 6 > kSegment) header.exif.clear();
  header.xmp = XmpForSaving(metadata->xmp);
  if (header.xmp.size() + sizeof kXmpKey > kSegment) header.xmp.clear();
  header.icc = metadata->icc;
  return header;
}

void WriteHeader(jpeg_compress_struct& cinfo, const JpegHeader& header) {
  if (!header.exif.empty()) {
    std::vector<uint8_t> segment{'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), header.exif.begin(), header.exif.end());
    jpeg_write_marker(&cinfo, kExifMarker, segment.data(), unsigned(segment.size()));
  }
  if (!header.xmp.empty()) {
    std::string segment(kXmpKey, sizeof kXmpKey);
    segment += header.xmp;
    jpeg_write_marker(&cinfo, kExifMarker, reinterpret_cast<const JOCTET*>(segment.data()), unsigned(segment.size()));
  }
  if (!header.icc.empty()) jpeg_write_icc_profile(&cinfo, header.icc.data(), unsigned(header.icc.size()));
  if (!header.comment.empty())
    jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(header.comment.data()),
                      unsigned(header.comment.size()));
}

}  // namespace jpeg_common

namespace {

bool DecodeJpeg(jpeg_decompress_struct& cinfo, ErrorManager& err, ProgressMonitor& monitor,
                const uint8_t* data, size_t size, PixmapPtr& out, DecodedExtras& extras) {
  if (setjmp(err.jump)) return false;
  if (!StartDecompress(cinfo, monitor, data, size)) return false;
  ReadMetadata(cinfo, extras);
  // Every row is read below, or the picture is given up.
  out = NewPixmapToFill(int(cinfo.output_width), int(cinfo.output_height), kRGB24);
  if (!out) return false;
  while (cinfo.output_scanline < cinfo.output_height)
    if (!ReadRow(cinfo, &out->at(0, int(cinfo.output_scanline)))) return false;
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

PixmapPtr DecodeJpegPixmap(const uint8_t* data, size_t size, DecodedExtras& extras) {
  if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) return nullptr;
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  InstallErrors(err);
  cinfo.err = &err.mgr;
  ProgressMonitor monitor{};
  PixmapPtr out;
  bool ok = DecodeJpeg(cinfo, err, monitor, data, size, out, extras);
  jpeg_destroy_decompress(&cinfo);
  return ok ? out : nullptr;
}

bool SavePixmapAsJPEG(const PixmapPtr& p, const std::string& path, int quality, const std::string& recipe,
                      const PictureMetadata* metadata) {
  if (!SavablePixmap(p)) return false;
  ReplacingFile file(path);
  if (!file.file()) return false;
  const uint32_t* px = p->px.data();
  const bool alpha = p->HasAlpha();
  const size_t w = size_t(p->w);
  const bool ok = EncodeJpegInStrips(file.file(), p->w, p->h, quality, HeaderFor(recipe, metadata, p->w, p->h),
                                     WorkerCount(0), [&](int y0, int y1) {
                                       const uint32_t* rows = px + size_t(y0) * w;
                                       return alpha ? OverBlack(rows, size_t(y1 - y0) * w) : rows;
                                     });
  return file.Commit(ok);
}
