// TIFF reading and writing with libtiff: its RGBA interface reads every kind it knows (any
// sample depth, palette, grey, CMYK, YCbCr, tiles or strips), in the order the rows are stored;
// the picture is turned upright by its orientation tag afterwards, as EXIF orientations are.
#include <tiffio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "codec/pixmap_codec.h"

namespace {

// No single buffer of libtiff's may be larger; the pixels themselves go into the pixmap.
constexpr tmsize_t kMaxTiffAlloc = tmsize_t(256) << 20;

// The caller's bytes and a read position; libtiff hands this struct back to each callback below as
// its handle, and only ReadMemory and SeekMemory change `pos`.
struct MemoryFile {
  const uint8_t* data;
  toff_t size, pos;
};

// Copies what is left, up to `n`, and returns that count. A position at or past the end gives zero
// bytes rather than a read outside the buffer. With size 100, pos 90 and n 32: left is 10, so 10
// bytes are copied and pos becomes 100.
tmsize_t ReadMemory(thandle_t h, void* out, tmsize_t n) {
  auto* m = static_cast<MemoryFile*>(h);
  const toff_t left = m->pos < m->size ? m->size - m->pos : 0;
  const toff_t count = std::min<toff_t>(left, toff_t(n));
  std::memcpy(out, m->data + m->pos, size_t(count));
  m->pos += count;
  return tmsize_t(count);
}
// The picture is opened for reading only, so any write reports failure with -1.
tmsize_t NoWrite(thandle_t, void*, tmsize_t) { return -1; }
// The new position is not limited to the data; a position beyond the end only makes ReadMemory
// return zero bytes.
toff_t SeekMemory(thandle_t h, toff_t offset, int whence) {
  auto* m = static_cast<MemoryFile*>(h);
  const toff_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
  m->pos = base + offset;
  return m->pos;
}
// The bytes belong to the caller, so closing frees nothing. NoMap returning 0 makes libtiff read
// through ReadMemory instead of a mapping.
int CloseNothing(thandle_t) { return 0; }
toff_t MemorySize(thandle_t h) { return static_cast<MemoryFile*>(h)->size; }
int NoMap(thandle_t, void**, toff_t*) { return 0; }
void NoUnmap(thandle_t, void*, toff_t) {}

// Drops libtiff's error and warning messages; failures still show in the results of the calls.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Owns a TIFFOpenOptions for one open: it caps any single libtiff allocation at kMaxTiffAlloc and
// sends messages to Quiet. It must live until TIFFClientOpenExt returns, and frees the options on
// destruction.
struct OpenOptions {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  OpenOptions() {
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxTiffAlloc);
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
  }
  ~OpenOptions() { TIFFOpenOptionsFree(options); }
};

// Lets every return in DecodeTiffPixmap close the TIFF. With CloseNothing as the close callback,
// the caller's bytes are untouched.
struct TiffClose {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffClose>;

void ReadMetadata(TIFF* tif, DecodedExtras& extras) {
  uint32_t n = 0;
  void* bytes = nullptr;
  if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &n, &bytes) && bytes && n <= kMaxMetadataBytes)
    extras.metadata.icc.assign(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + n);
  if (TIFFGetField(tif, TIFFTAG_XMLPACKET, &n, &bytes) && bytes && n <= kMaxMetadataBytes)
    extras.metadata.xmp.assign(static_cast<char*>(bytes), n);
  uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  extras.orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
}

// Straight colour from libtiff's premultiplied RGBA (red in the low byte).
uint32_t FromTiffRgba(uint32_t v) {
  // libtiff's packing puts red in the low byte and blue in bits 16..23.
  const uint32_t a = v >> 24, r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF;
  if (a == 255) return 0xFF000000u | r << 16 | g << 8 | b;
  // Fully transparent pixels become 0 whatever their colour bytes.
  if (a == 0) return 0;
  // Undoes premultiplication with rounding. For c 64 and a 128: (16320 + 64) / 128 = 128. The
  // clamp covers damaged data where c exceeds a.
  auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | straight(r) << 16 | straight(g) << 8 | straight(b);
}

// 8-bit RGB or RGBA in one plane of strips, the usual kind, is read as it is stored: libtiff's
// RGBA interface would premultiply an unassociated alpha and lose precision where it is low.
// Null when the picture is of another kind (`plain` false) or its data is damaged.
PixmapPtr ReadPlainRgb(TIFF* tif, uint32_t w, uint32_t h, bool& plain) {
  uint16_t photometric = 0, bits = 0, samples = 0, planar = 0, extraCount = 0;
  uint16_t* extra = nullptr;
  // Photometric has no default here, so a file without it keeps 0 and is not plain.
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
  // Alpha means a fourth sample marked as alpha. Four samples with any other extra kind fall to
  // the RGBA interface.
  const bool alpha = samples == 4 && extraCount == 1 && extra &&
                     (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA);
  // The scanline size check ensures that `row` (w times samples bytes) holds exactly what
  // TIFFReadScanline writes. For a 1000-pixel RGB row that is 3000 bytes.
  plain = photometric == PHOTOMETRIC_RGB && bits == 8 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tif) &&
          (samples == 3 || alpha) && TIFFScanlineSize64(tif) == uint64_t(w) * samples;
  if (!plain) return nullptr;
  const bool premultiplied = alpha && extra[0] == EXTRASAMPLE_ASSOCALPHA;
  PixmapPtr out = NewPixmapToFill(int(w), int(h), alpha ? kARGB32 : kRGB24);
  if (!out) return nullptr;
  std::vector<uint8_t> row(size_t(w) * samples);
  for (uint32_t y = 0; y < h; ++y) {
    // Once `plain` is true, a failed row returns null and the caller does not retry with the RGBA
    // interface.
    if (TIFFReadScanline(tif, row.data(), y, 0) < 0) return nullptr;
    uint32_t* o = out->px.data() + size_t(y) * w;
    const uint8_t* s = row.data();
    for (uint32_t x = 0; x < w; ++x, s += samples) {
      const uint32_t a = alpha ? s[3] : 255u;
      // libtiff's own form: red in the low byte, premultiplied.
      const uint32_t v = a << 24 | uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
      // Straight alpha needs only red and blue swapped. R 0x11, G 0x22, B 0x33 give v 0xFF332211
      // and the pixel 0xFF112233.
      o[x] = premultiplied ? FromTiffRgba(v) : (v & 0xFF00FF00u) | (v >> 16 & 0xFF) | (v & 0xFF) << 16;
    }
  }
  return out;
}

}  // namespace

PixmapPtr DecodeTiffPixmap(const uint8_t* data, size_t size, DecodedExtras& extras) {
  // At least an 8-byte header starting with the little-endian or big-endian TIFF mark.
  if (size < 8 || (std::memcmp(data, "II*\0", 4) != 0 && std::memcmp(data, "MM\0*", 4) != 0)) return nullptr;
  MemoryFile file{data, toff_t(size), 0};
  OpenOptions options;
  // Mode "rm" reads without memory mapping, matching NoMap.
  TiffPtr tif(TIFFClientOpenExt("picture", "rm", &file, ReadMemory, NoWrite, SeekMemory, CloseNothing,
                                MemorySize, NoMap, NoUnmap, options.options));
  if (!tif) return nullptr;
  uint32_t w = 0, h = 0;
  // A picture lacking either size tag is dropped without a refusal message.
  if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h))
    return nullptr;
  if (!PixmapSizeAllowed(w, h)) {
    RefuseDecode(kPictureTooLarge);
    return nullptr;
  }
  bool plain = false;
  // A plain picture is decided by ReadPlainRgb alone, whether it succeeds or is damaged. Metadata
  // is read only on success.
  if (PixmapPtr out = ReadPlainRgb(tif.get(), w, h, plain); out || plain) {
    if (out) ReadMetadata(tif.get(), extras);
    return out;
  }
  // Room for libtiff's reason text. The 1 given to TIFFRGBAImageBegin stops reading at the first
  // error.
  char message[1024] = {};
  TIFFRGBAImage image{};
  if (!TIFFRGBAImageOK(tif.get(), message) || !TIFFRGBAImageBegin(&image, tif.get(), 1, message)) {
    RefuseDecode("a TIFF picture of a kind it does not read");
    return nullptr;
  }
  ReadMetadata(tif.get(), extras);
  PixmapPtr out = NewPixmapToFill(int(w), int(h), image.alpha ? kARGB32 : kRGB24);
  // Asked for the file's own orientation, libtiff leaves the rows as they are stored.
  image.req_orientation = uint16_t(extras.orientation);
  // Fills w by h words, with rows kept in stored order through req_orientation. A null pixmap
  // skips the read.
  const bool ok = out && TIFFRGBAImageGet(&image, out->px.data(), w, h);
  TIFFRGBAImageEnd(&image);
  if (!ok) return nullptr;
  // Every pixel goes from libtiff's premultiplied, red-low form to the pixmap's straight ARGB.
  std::transform(out->px.begin(), out->px.end(), out->px.begin(), FromTiffRgba);
  return out;
}

namespace {

tmsize_t ReadFile(thandle_t h, void* out, tmsize_t n) {
  return tmsize_t(fread(out, 1, size_t(n), static_cast<FILE*>(h)));
}
tmsize_t WriteFile(thandle_t h, void* in, tmsize_t n) {
  return tmsize_t(fwrite(in, 1, size_t(n), static_cast<FILE*>(h)));
}
// Reports -1 on failure, else the new position from ftello.
toff_t SeekFile(thandle_t h, toff_t offset, int whence) {
  FILE* f = static_cast<FILE*>(h);
  if (fseeko(f, off_t(offset), whence) != 0) return toff_t(-1);
  return toff_t(ftello(f));
}
// Finds the size by seeking to the end, then restores the caller's position.
toff_t FileSize(thandle_t h) {
  FILE* f = static_cast<FILE*>(h);
  const off_t at = ftello(f);
  fseeko(f, 0, SEEK_END);
  const off_t end = ftello(f);
  fseeko(f, at, SEEK_SET);
  return toff_t(end);
}

// Writes alpha only when the pixmap has it and some pixel is not opaque. It is marked
// unassociated, the straight form the pixmap holds. Rows are written top to bottom, hence top-left
// orientation. They are deflated with a horizontal predictor, in strips of libtiff's default
// height.
bool WriteTiff(TIFF* tif, const Pixmap& p, const PictureMetadata* metadata) {
  const bool alpha = p.HasAlpha() && !std::all_of(p.px.begin(), p.px.end(), [](uint32_t v) { return v >> 24 == 255; });
  const int channels = alpha ? 4 : 3;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(p.w));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(p.h));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(channels));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
  TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_ADOBE_DEFLATE));
  TIFFSetField(tif, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  if (alpha) {
    const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
  }
  std::string xmp;
  if (metadata) {
    if (!metadata->icc.empty())
      TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(metadata->icc.size()), metadata->icc.data());
    xmp = XmpForSaving(metadata->xmp);
    if (!xmp.empty()) TIFFSetField(tif, TIFFTAG_XMLPACKET, uint32_t(xmp.size()), xmp.data());
  }
  std::vector<uint8_t> row(size_t(p.w) * size_t(channels));
  for (int y = 0; y < p.h; ++y) {
    const uint32_t* px = p.px.data() + size_t(y) * size_t(p.w);
    uint8_t* o = row.data();
    for (int x = 0; x < p.w; ++x) {
      *o++ = uint8_t(px[x] >> 16);
      *o++ = uint8_t(px[x] >> 8);
      *o++ = uint8_t(px[x]);
      if (alpha) *o++ = uint8_t(px[x] >> 24);
    }
    // Rows are handed over in increasing y, as scanline writing with compression requires.
    if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0) return false;
  }
  // Writes the directory of tags; its failure fails the save.
  return TIFFWriteDirectory(tif) != 0;
}

}  // namespace

bool SavePixmapAsTIFF(const PixmapPtr& p, const std::string& path, const PictureMetadata* metadata) {
  if (!SavablePixmap(p)) return false;
  ReplacingFile file(path);
  if (!file.file()) return false;
  OpenOptions options;
  // errno is cleared so a failure reports the error the writes left, or EIO when none did.
  errno = 0;
  TIFF* tif = TIFFClientOpenExt("picture", "w", file.file(), ReadFile, WriteFile, SeekFile, CloseNothing, FileSize,
                                NoMap, NoUnmap, options.options);
  bool ok = tif && WriteTiff(tif, *p, metadata);
  if (tif) {
    // TIFFCleanup frees libtiff's state without closing the FILE. That is left to ReplacingFile,
    // whose Commit keeps or drops the file by `ok`.
    TIFFFlush(tif);
    TIFFCleanup(tif);
  }
  if (!ok) SetFileErrorFromErrno(errno ? errno : EIO);
  return file.Commit(ok);
}
