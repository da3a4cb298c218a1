// A photo's orientation and the metadata that goes along with its results: EXIF read and edited
// with libexif, the picture turned upright.
#include <libexif/exif-data.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/parallel.h"
#include "codec/pixmap_codec.h"

namespace {

constexpr uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};

struct ExifFree {
  void operator()(ExifData* d) const { exif_data_unref(d); }
};
using ExifPtr = std::unique_ptr<ExifData, ExifFree>;

// The EXIF as libexif holds it, every tag kept as it is (libexif's defaults drop tags it does not
// know and add ones the standard asks for); null when it holds nothing.
ExifPtr ParseExif(const std::vector<uint8_t>& exif) {
  if (exif.empty() || exif.size() > kMaxMetadataBytes) return nullptr;
  ExifPtr data(exif_data_new());
  if (!data) return nullptr;
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  std::vector<uint8_t> block(kExifHeader, kExifHeader + 6);
  block.insert(block.end(), exif.begin(), exif.end());
  exif_data_load_data(data.get(), block.data(), unsigned(block.size()));
  if (!data->ifd[EXIF_IFD_0] || data->ifd[EXIF_IFD_0]->count == 0) return nullptr;
  return data;
}

// Sets a SHORT or LONG tag that is there already; others are left alone.
void SetNumber(ExifData* data, ExifIfd ifd, ExifTag tag, uint32_t value) {
  ExifEntry* e = exif_content_get_entry(data->ifd[ifd], tag);
  if (!e || e->components != 1 || !e->data) return;
  const ExifByteOrder order = exif_data_get_byte_order(data);
  if (e->format == EXIF_FORMAT_SHORT && e->size >= 2 && value <= 0xFFFF)
    exif_set_short(e->data, order, ExifShort(value));
  else if (e->format == EXIF_FORMAT_LONG && e->size >= 4)
    exif_set_long(e->data, order, value);
}

}  // namespace

std::vector<uint8_t> ExifBlock(const uint8_t* data, size_t size) {
  if (size >= 6 && std::memcmp(data, kExifHeader, 6) == 0) data += 6, size -= 6;
  if (size == 0 || size > kMaxMetadataBytes) return {};
  return std::vector<uint8_t>(data, data + size);
}

int ExifOrientation(const std::vector<uint8_t>& exif) {
  const ExifPtr data = ParseExif(exif);
  if (!data) return 1;
  ExifEntry* e = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (!e || e->format != EXIF_FORMAT_SHORT || e->components < 1 || e->size < 2) return 1;
  const int v = exif_get_short(e->data, exif_data_get_byte_order(data.get()));
  return v >= 1 && v <= 8 ? v : 1;
}

std::vector<uint8_t> ExifForSaving(const std::vector<uint8_t>& exif, int w, int h) {
  const ExifPtr data = ParseExif(exif);
  if (!data) return {};
  // The thumbnail shows the photo as it was, not the result; IFD 1 describes it.
  free(data->data);  // libexif's default allocator is malloc's
  data->data = nullptr;
  data->size = 0;
  ExifContent* thumb = data->ifd[EXIF_IFD_1];
  while (thumb && thumb->count > 0) exif_content_remove_entry(thumb, thumb->entries[0]);
  SetNumber(data.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION, 1);
  SetNumber(data.get(), EXIF_IFD_0, EXIF_TAG_IMAGE_WIDTH, uint32_t(w));
  SetNumber(data.get(), EXIF_IFD_0, EXIF_TAG_IMAGE_LENGTH, uint32_t(h));
  SetNumber(data.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, uint32_t(w));
  SetNumber(data.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, uint32_t(h));
  unsigned char* out = nullptr;
  unsigned int size = 0;
  exif_data_save_data(data.get(), &out, &size);
  std::vector<uint8_t> saved;
  if (out && size > 6) saved = ExifBlock(out, size);
  free(out);
  return saved;
}

std::string XmpForSaving(const std::string& xmp) {
  // XMP repeats the orientation as tiff:Orientation, as an attribute or an element.
  std::string out = xmp;
  for (const char* key : {"tiff:Orientation=\"", "tiff:Orientation='", "<tiff:Orientation>"}) {
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at)) {
      at += std::strlen(key);
      size_t end = at;
      while (end < out.size() && end - at < 3 && out[end] >= '0' && out[end] <= '9') ++end;
      if (end > at) out.replace(at, end - at, "1");
    }
  }
  return out;
}

// Output pixel (x, y) of the upright picture shows stored pixel (sx, sy) of the W x H stored one:
// 2 mirrored, 3 turned half round, 4 upside down, 5 transposed, 6 a quarter turn clockwise,
// 7 transverse, 8 a quarter turn anticlockwise.
PixmapPtr OrientPixmap(const PixmapPtr& p, int orientation) {
  if (!p || orientation < 2 || orientation > 8) return p;
  const int W = p->w, H = p->h;
  const bool turned = orientation >= 5;
  const int w = turned ? H : W, h = turned ? W : H;
  PixmapPtr out = NewPixmapToFill(w, h, p->format);
  if (!out) return nullptr;
  const uint32_t* src = p->px.data();
  // Source index of output pixel (x, y) as start + x * dx + y * dy.
  int64_t start = 0, dx = 1, dy = W;
  switch (orientation) {
    case 2: start = W - 1, dx = -1, dy = W; break;
    case 3: start = int64_t(H - 1) * W + W - 1, dx = -1, dy = -W; break;
    case 4: start = int64_t(H - 1) * W, dx = 1, dy = -W; break;
    case 5: start = 0, dx = W, dy = 1; break;
    case 6: start = int64_t(H - 1) * W, dx = -W, dy = 1; break;
    case 7: start = int64_t(H - 1) * W + W - 1, dx = -W, dy = -1; break;
    case 8: start = W - 1, dx = W, dy = -1; break;
  }
  // Blocks of rows and columns, so that a quarter turn reads its source in cache-sized pieces.
  constexpr int kBlock = 64;
  ForEachChunk((h + kBlock - 1) / kBlock, 1, WorkerCount(0), [&](int b0, int b1) {
    for (int y0 = b0 * kBlock; y0 < std::min(h, b1 * kBlock); y0 += kBlock)
      for (int x0 = 0; x0 < w; x0 += kBlock)
        for (int y = y0; y < std::min(h, y0 + kBlock); ++y) {
          uint32_t* row = out->px.data() + size_t(y) * size_t(w);
          const int64_t base = start + int64_t(y) * dy;
          for (int x = x0; x < std::min(w, x0 + kBlock); ++x) row[x] = src[base + int64_t(x) * dx];
        }
  });
  return out;
}
