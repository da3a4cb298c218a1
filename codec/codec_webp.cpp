// WebP reading and writing with libwebp; its demuxer and muxer carry the profile, EXIF and XMP.
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>

#include "codec/pixmap_codec.h"

namespace {

// WebPDecodeBGRAInto writes bytes in B,G,R,A order, and the pixmap reads each four of them as one
// uint32 ARGB word, which holds only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "BGRA bytes are one host-order ARGB word");

// WebP's own limit on either side.
constexpr int kMaxWebpSide = 16383;

// Deleter that lets ReadMetadata return early without leaking the demuxer.
struct DemuxFree {
  void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};

// Copies the first chunk with this fourcc (libwebp numbers chunks from 1). A missing chunk, or one
// larger than kMaxMetadataBytes, gives an empty vector.
std::vector<uint8_t> ChunkBytes(WebPDemuxer* demux, const char* fourcc) {
  WebPChunkIterator it;
  std::vector<uint8_t> bytes;
  if (WebPDemuxGetChunk(demux, fourcc, 1, &it) && it.chunk.size <= kMaxMetadataBytes)
    bytes.assign(it.chunk.bytes, it.chunk.bytes + it.chunk.size);
  WebPDemuxReleaseChunkIterator(&it);
  return bytes;
}

// If the container cannot be demuxed, extras is left as it was. The orientation comes from the
// EXIF block after ExifBlock has processed it.
void ReadMetadata(const uint8_t* data, size_t size, DecodedExtras& extras) {
  const WebPData whole{data, size};
  std::unique_ptr<WebPDemuxer, DemuxFree> demux(WebPDemux(&whole));
  if (!demux) return;
  extras.metadata.icc = ChunkBytes(demux.get(), "ICCP");
  const std::vector<uint8_t> exif = ChunkBytes(demux.get(), "EXIF");
  extras.metadata.exif = ExifBlock(exif.data(), exif.size());
  const std::vector<uint8_t> xmp = ChunkBytes(demux.get(), "XMP ");
  extras.metadata.xmp.assign(xmp.begin(), xmp.end());
  extras.orientation = ExifOrientation(extras.metadata.exif);
}

struct MuxFree {
  void operator()(WebPMux* m) const { WebPMuxDelete(m); }
};

}  // namespace

// The RIFF/WEBP check needs 12 bytes and fails quietly, so other formats pass to the next decoder
// without setting a refusal. Animated or oversized pictures are refused with a reason.
PixmapPtr DecodeWebpPixmap(const uint8_t* data, size_t size, DecodedExtras& extras) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WEBP", 4) != 0) return nullptr;
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK) return nullptr;
  if (features.has_animation) {
    RefuseDecode("an animated WebP picture (it reads still pictures)");
    return nullptr;
  }
  if (!PixmapSizeAllowed(features.width, features.height)) {
    RefuseDecode(kPictureTooLarge);
    return nullptr;
  }
  // Both formats use four bytes per pixel, so the stride is w * 4. For example, w = 100 gives a
  // 400-byte stride and a buffer of 400 * h bytes.
  PixmapPtr out = NewPixmapToFill(features.width, features.height, features.has_alpha ? kARGB32 : kRGB24);
  if (!out) return nullptr;
  const size_t stride = size_t(out->w) * 4;
  if (!WebPDecodeBGRAInto(data, size, reinterpret_cast<uint8_t*>(out->px.data()), stride * size_t(out->h),
                          int(stride)))
    return nullptr;
  // Metadata is read only after the pixels decode, so a failed decode leaves extras untouched.
  ReadMetadata(data, size, extras);
  return out;
}

bool SavePixmapAsWebP(const PixmapPtr& p, const std::string& path, int quality, bool lossless,
                      const PictureMetadata* metadata) {
  if (!SavablePixmap(p)) return false;
  if (p->w > kMaxWebpSide || p->h > kMaxWebpSide) {
    SetFileError("WebP pictures are at most 16383 pixels wide and high");
    return false;
  }
  // A picture without alpha keeps its bits as 0xFF, so BGRA is right for both formats.
  const uint8_t* bgra = reinterpret_cast<const uint8_t*>(p->px.data());
  uint8_t* encoded = nullptr;
  const size_t encodedSize =
      lossless ? WebPEncodeLosslessBGRA(bgra, p->w, p->h, p->w * 4, &encoded)
               : WebPEncodeBGRA(bgra, p->w, p->h, p->w * 4, float(quality < 0 ? 0 : quality > 100 ? 100 : quality),
                                &encoded);
  // A size of zero means the encoder failed.
  if (encodedSize == 0) {
    WebPFree(encoded);
    SetFileErrorFromErrno(ENOMEM);
    return false;
  }
  std::unique_ptr<WebPMux, MuxFree> mux(WebPMuxNew());
  const WebPData image{encoded, encodedSize};
  // copy_data = 1 gives the mux its own copy of the image, which is why encoded can be freed on
  // the next line.
  bool ok = mux && WebPMuxSetImage(mux.get(), &image, 1) == WEBP_MUX_OK;
  WebPFree(encoded);
  std::vector<uint8_t> exif;
  std::string xmp;
  if (ok && metadata) {
    exif = ExifForSaving(metadata->exif, p->w, p->h);
    xmp = XmpForSaving(metadata->xmp);
    // Empty blocks are skipped, and after the first failure no further chunk is set.
    const auto set = [&](const char* fourcc, const uint8_t* bytes, size_t n) {
      const WebPData chunk{bytes, n};
      // copy_data = 0 makes the mux refer to the caller's bytes, so exif and xmp are declared
      // outside this block and live until WebPMuxAssemble.
      if (n) ok = ok && WebPMuxSetChunk(mux.get(), fourcc, &chunk, 0) == WEBP_MUX_OK;
    };
    set("ICCP", metadata->icc.data(), metadata->icc.size());
    set("EXIF", exif.data(), exif.size());
    set("XMP ", reinterpret_cast<const uint8_t*>(xmp.data()), xmp.size());
  }
  WebPData assembled{nullptr, 0};
  ok = ok && WebPMuxAssemble(mux.get(), &assembled) == WEBP_MUX_OK;
  if (!ok) {
    WebPDataClear(&assembled);
    SetFileErrorFromErrno(ENOMEM);
    return false;
  }
  ReplacingFile file(path);
  bool written = false;
  if (file.file()) {
    // errno is cleared first, so a short write that leaves errno at zero is reported as EIO.
    errno = 0;
    written = fwrite(assembled.bytes, 1, assembled.size, file.file()) == assembled.size;
    if (!written) SetFileErrorFromErrno(errno ? errno : EIO);
  }
  WebPDataClear(&assembled);
  return file.file() && file.Commit(written);
}
