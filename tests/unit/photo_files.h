// Photos as cameras write them, built in code: EXIF (a TIFF structure) with an orientation and
// camera fields, a small ICC profile, XMP, and JPEG and PNG files that carry them; and what
// libexif reads back from a saved file's EXIF. Shared by the photo tests and the screen tests.
#pragma once

#include <libexif/exif-data.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "codec/picture_files.h"
#include "platform/platform.h"
#include "tests/unit/hostile_files.h"

namespace photo {

using hostile::Bytes;

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v >> 16);
  Put16(b, v & 0xFFFF);
}

// A big-endian TIFF structure as cameras write EXIF, built tag by tag.
struct TiffTag {
  uint16_t tag, type;  // 2 ASCII, 3 SHORT, 4 LONG, 7 UNDEFINED
  uint32_t count;
  Bytes value;  // as stored, big-endian
};
inline TiffTag Short(uint16_t tag, uint16_t v) { return {tag, 3, 1, {uint8_t(v >> 8), uint8_t(v), 0, 0}}; }
inline TiffTag Long(uint16_t tag, uint32_t v) {
  Bytes b;
  Put32(b, v);
  return {tag, 4, 1, b};
}
inline TiffTag Ascii(uint16_t tag, const std::string& s) {
  Bytes b(s.begin(), s.end());
  b.push_back(0);
  return {tag, 2, uint32_t(b.size()), b};
}

// Writes an IFD at the end of `t` and returns its offset.
inline uint32_t AppendIfd(Bytes& t, const std::vector<TiffTag>& tags, uint32_t next) {
  const uint32_t at = uint32_t(t.size());
  uint32_t data = at + 2 + 12 * uint32_t(tags.size()) + 4;
  Bytes extra;
  Put16(t, uint32_t(tags.size()));
  for (const TiffTag& tag : tags) {
    Put16(t, tag.tag);
    Put16(t, tag.type);
    Put32(t, tag.count);
    if (tag.value.size() <= 4) {
      Bytes v = tag.value;
      v.resize(4, 0);
      t.insert(t.end(), v.begin(), v.end());
    } else {
      Put32(t, data + uint32_t(extra.size()));
      extra.insert(extra.end(), tag.value.begin(), tag.value.end());
      if (extra.size() % 2) extra.push_back(0);
    }
  }
  Put32(t, next);
  t.insert(t.end(), extra.begin(), extra.end());
  return at;
}

// EXIF with the orientation and, when `camera`, what a camera writes besides: make, the pixel
// size of a w x h picture and a thumbnail.
inline Bytes CameraExif(int orientation, bool camera = false, int w = 0, int h = 0) {
  Bytes t{'M', 'M', 0, 42, 0, 0, 0, 0};
  if (!camera) {
    const uint32_t ifd0 = AppendIfd(t, {Short(0x0112, uint16_t(orientation))}, 0);
    t[7] = uint8_t(ifd0);
    return t;
  }
  const Bytes thumb = hostile::Jpeg(16, 12, false);
  const uint32_t thumbAt = uint32_t(t.size());
  t.insert(t.end(), thumb.begin(), thumb.end());
  const uint32_t exifIfd = AppendIfd(t, {Long(0xA002, uint32_t(w)), Long(0xA003, uint32_t(h))}, 0);
  const uint32_t ifd1 =
      AppendIfd(t, {Short(0x0103, 6), Long(0x0201, thumbAt), Long(0x0202, uint32_t(thumb.size()))}, 0);
  const uint32_t ifd0 = AppendIfd(
      t, {Ascii(0x010F, "Lumora Testkamera"), Short(0x0112, uint16_t(orientation)), Long(0x8769, exifIfd)}, ifd1);
  t[4] = uint8_t(ifd0 >> 24), t[5] = uint8_t(ifd0 >> 16), t[6] = uint8_t(ifd0 >> 8), t[7] = uint8_t(ifd0);
  return t;
}

// A small ICC profile that libpng accepts (a header and one text tag), told apart by its
// profile ID.
inline Bytes Profile() {
  Bytes p(156, 0);
  p[3] = 156;
  p[8] = 4, p[9] = 0x30;
  std::memcpy(&p[12], "mntrRGB XYZ ", 12);
  std::memcpy(&p[36], "acsp", 4);
  const uint8_t d50[12] = {0, 0, 0xF6, 0xD6, 0, 1, 0, 0, 0, 0, 0xD3, 0x2D};
  std::memcpy(&p[68], d50, 12);
  for (int i = 84; i < 100; ++i) p[size_t(i)] = uint8_t(i * 7);
  p[131] = 1;  // one tag: 'cprt' at 144, 12 bytes of text
  std::memcpy(&p[132], "cprt", 4);
  p[139] = 144, p[143] = 12;
  std::memcpy(&p[144], "text\0\0\0\0Lum", 12);
  return p;
}

inline const std::string kXmp =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" tiff:Orientation=\"6\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>Lumora</dc:creator></rdf:Description>"
    "</rdf:RDF></x:xmpmeta>";

// A JPEG file with the segments of a camera: EXIF and XMP (APP1), the profile (APP2).
inline Bytes JpegWithSegments(const Bytes& jpeg, const Bytes& exif, const Bytes& icc, const std::string& xmp) {
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  auto segment = [&](uint8_t marker, const Bytes& head, const Bytes& body) {
    out.push_back(0xFF);
    out.push_back(marker);
    Put16(out, uint32_t(2 + head.size() + body.size()));
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), body.begin(), body.end());
  };
  if (!exif.empty()) segment(0xE1, {'E', 'x', 'i', 'f', 0, 0}, exif);
  if (!xmp.empty()) {
    const std::string key = "http://ns.adobe.com/xap/1.0/";
    Bytes head(key.begin(), key.end());
    head.push_back(0);
    segment(0xE1, head, Bytes(xmp.begin(), xmp.end()));
  }
  if (!icc.empty()) {
    Bytes head{'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1, 1};
    segment(0xE2, head, icc);
  }
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

// `p` as libpng writes it: RGB, or RGBA with `alpha`; at deflate `level` (libpng's own default
// when negative); with an eXIf chunk when `exif` holds one.
inline Bytes LibpngWritten(const PixmapPtr& p, bool alpha, int level = -1, const Bytes& exif = {}) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  png_set_write_fn(
      png, &out,
      [](png_structp s, png_bytep d, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(s));
        o->insert(o->end(), d, d + n);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(p->w), png_uint_32(p->h), 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (level >= 0) png_set_compression_level(png, level);
  Bytes exifCopy = exif;
  if (!exifCopy.empty()) png_set_eXIf_1(png, info, png_uint_32(exifCopy.size()), exifCopy.data());
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(p->w) * 4);
  for (int y = 0; y < p->h; ++y) {
    uint8_t* o = row.data();
    for (int x = 0; x < p->w; ++x) {
      const uint32_t v = p->at(x, y);
      *o++ = uint8_t(v >> 16);
      *o++ = uint8_t(v >> 8);
      *o++ = uint8_t(v);
      if (alpha) *o++ = uint8_t(v >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Picture content with edges and gradients, different along x and y.
inline PixmapPtr Scene(int w, int h, bool alpha = false) {
  PixmapPtr p = NewPixmap(w, h, alpha ? kARGB32 : kRGB24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t r = uint32_t(x * 255 / (w - 1)), g = uint32_t(y * 255 / (h - 1));
      const uint32_t b = (x / 8 + y / 4) % 2 ? 220u : 30u;
      const uint32_t a = alpha ? uint32_t(std::min(255, 40 + x * 4)) : 255u;
      p->at(x, y) = a << 24 | r << 16 | g << 8 | b;
    }
  return p;
}

// What libexif reads from a saved file's EXIF.
struct ExifFacts {
  std::string make;
  int orientation = 0;
  long pixelX = -1, pixelY = -1;
  bool thumbnail = false;
};
inline ExifFacts ReadExif(const Bytes& tiff) {
  ExifFacts facts;
  Bytes block{'E', 'x', 'i', 'f', 0, 0};
  block.insert(block.end(), tiff.begin(), tiff.end());
  ExifData* d = exif_data_new_from_data(block.data(), unsigned(block.size()));
  if (!d) return facts;
  const ExifByteOrder order = exif_data_get_byte_order(d);
  if (ExifEntry* e = exif_data_get_entry(d, EXIF_TAG_MAKE)) facts.make.assign(reinterpret_cast<char*>(e->data), e->size - 1);
  if (ExifEntry* e = exif_data_get_entry(d, EXIF_TAG_ORIENTATION)) facts.orientation = exif_get_short(e->data, order);
  if (ExifEntry* e = exif_data_get_entry(d, EXIF_TAG_PIXEL_X_DIMENSION)) facts.pixelX = long(exif_get_long(e->data, order));
  if (ExifEntry* e = exif_data_get_entry(d, EXIF_TAG_PIXEL_Y_DIMENSION)) facts.pixelY = long(exif_get_long(e->data, order));
  facts.thumbnail = d->size > 0 || d->ifd[EXIF_IFD_1]->count > 0;
  exif_data_unref(d);
  return facts;
}

}  // namespace photo
