// HEIC and AVIF reading with libheif (its HEVC and AV1 decoders): the primary picture, turned
// and mirrored as the container says, with its profile, EXIF and XMP.
#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "codec/pixmap_codec.h"

namespace {

// Deleters for std::unique_ptr, so that the context, handle, image and decoding options are each
// released on every return path of DecodeHeifPixmap.
struct ContextFree {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
  void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
  void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};

// libheif's decoders are set up once for the whole run.
void InitOnce() {
  // A function-local static initialiser runs heif_init exactly once, even when first reached from
  // several threads. The bool exists only to hang the call on.
  static const bool ready = [] {
    heif_init(nullptr);
    return true;
  }();
  (void)ready;
}

// Any failure gives an empty vector: a block of size 0, a block larger than kMaxMetadataBytes, or
// a failed read.
std::vector<uint8_t> MetadataBlock(const heif_image_handle* handle, heif_item_id id) {
  const size_t n = heif_image_handle_get_metadata_size(handle, id);
  std::vector<uint8_t> bytes(n <= kMaxMetadataBytes ? n : 0);
  if (bytes.empty() || heif_image_handle_get_metadata(handle, id, bytes.data()).code != heif_error_Ok) return {};
  return bytes;
}

void ReadMetadata(const heif_image_handle* handle, DecodedExtras& extras) {
  // Only raw ICC profiles, the prof and rICC kinds, are copied. Any other kind leaves
  // extras.metadata.icc untouched.
  const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(handle);
  if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
    const size_t n = heif_image_handle_get_raw_color_profile_size(handle);
    std::vector<uint8_t> icc(n <= kMaxMetadataBytes ? n : 0);
    if (!icc.empty() && heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok)
      extras.metadata.icc = std::move(icc);
  }
  // At most 16 metadata block IDs are fetched; n is the number actually filled, and further blocks
  // are ignored.
  heif_item_id ids[16];
  const int n = heif_image_handle_get_list_of_metadata_block_IDs(handle, nullptr, ids, 16);
  for (int i = 0; i < n; ++i) {
    const char* type = heif_image_handle_get_metadata_type(handle, ids[i]);
    const char* content = heif_image_handle_get_metadata_content_type(handle, ids[i]);
    // The exif.empty() test means only the first Exif block with a usable offset is kept.
    if (type && std::strcmp(type, "Exif") == 0 && extras.metadata.exif.empty()) {
      // Four bytes give the offset of the TIFF structure after them.
      const std::vector<uint8_t> block = MetadataBlock(handle, ids[i]);
      if (block.size() < 4) continue;
      // The offset is big-endian. For a 10-byte block with offset 0, the TIFF data starts at byte
      // 4 and is 6 bytes long; offset 6 or more fails the test below.
      const size_t offset = size_t(block[0]) << 24 | size_t(block[1]) << 16 | size_t(block[2]) << 8 | block[3];
      if (offset < block.size() - 4) extras.metadata.exif = ExifBlock(block.data() + 4 + offset, block.size() - 4 - offset);
    } else if (type && std::strcmp(type, "mime") == 0 && content && std::strcmp(content, "application/rdf+xml") == 0 &&
               extras.metadata.xmp.empty()) {
      // XMP is taken only from mime blocks declared as application/rdf+xml, and only the first one
      // that is found.
      const std::vector<uint8_t> block = MetadataBlock(handle, ids[i]);
      extras.metadata.xmp.assign(block.begin(), block.end());
    }
  }
  // The container's rotation and mirroring are applied while decoding; an EXIF orientation
  // does not count for these files.
  extras.orientation = 1;
}

// The ftyp box type must sit at bytes 4 to 7 before libheif judges the brand, and libheif is shown
// no more than the first 64 bytes.
bool IsHeifFile(const uint8_t* data, size_t size) {
  return size >= 12 && std::memcmp(data + 4, "ftyp", 4) == 0 &&
         heif_check_filetype(data, int(std::min<size_t>(size, 64))) != heif_filetype_no;
}

}  // namespace

PixmapPtr DecodeHeifPixmap(const uint8_t* data, size_t size, DecodedExtras& extras) {
  if (!IsHeifFile(data, size)) return nullptr;
  InitOnce();
  std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
  if (!context) return nullptr;
  // The side limit is set before reading, so libheif itself rejects oversized pictures during
  // parsing.
  heif_context_set_maximum_image_size_limit(context.get(), kMaxPixmapSide);
  // Without copy, the context reads directly from data. The context is destroyed when this
  // function returns, so data only needs to outlive this call.
  if (heif_context_read_from_memory_without_copy(context.get(), data, size, nullptr).code != heif_error_Ok)
    return nullptr;
  heif_image_handle* rawHandle = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok) return nullptr;
  std::unique_ptr<heif_image_handle, HandleFree> handle(rawHandle);
  const int w = heif_image_handle_get_width(handle.get()), h = heif_image_handle_get_height(handle.get());
  // Size is checked on the handle before decoding, so an oversized picture is refused with a
  // message and never decoded.
  if (!PixmapSizeAllowed(w, h)) {
    RefuseDecode(kPictureTooLarge);
    return nullptr;
  }
  const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
  heif_image* rawImage = nullptr;
  // The alpha flag chooses the interleaved layout: RGBA at 4 bytes per pixel, or RGB at 3. The
  // copy loop below relies on this choice.
  const heif_error decoded = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                               options.get());
  std::unique_ptr<heif_image, ImageFree> image(rawImage);
  if (decoded.code != heif_error_Ok || !image) {
    // Only unsupported features and file types get a message for the user; any other decoding
    // error fails silently.
    if (decoded.code == heif_error_Unsupported_feature || decoded.code == heif_error_Unsupported_filetype)
      RefuseDecode("a HEIC or AVIF picture coded in a way this system has no decoder for");
    return nullptr;
  }
  // The copy uses the decoded image's own size, checked again below, not the handle's size.
  const int iw = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int ih = heif_image_get_height(image.get(), heif_channel_interleaved);
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  // The stride has to cover at least iw pixels at the chosen byte width, or the row copy would
  // read past a row's data.
  if (!plane || !PixmapSizeAllowed(iw, ih) || stride < iw * (alpha ? 4 : 3)) return nullptr;
  PixmapPtr out = NewPixmapToFill(iw, ih, alpha ? kARGB32 : kRGB24);
  if (!out) return nullptr;
  for (int y = 0; y < ih; ++y) {
    // Rows are stepped by stride, which may be larger than width times bytes per pixel because of
    // padding.
    const uint8_t* s = plane + size_t(y) * size_t(stride);
    uint32_t* row = out->px.data() + size_t(y) * size_t(iw);
    if (alpha)
      for (int x = 0; x < iw; ++x, s += 4) row[x] = uint32_t(s[3]) << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
    else
      for (int x = 0; x < iw; ++x, s += 3) row[x] = 0xFF000000u | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
  }
  // Metadata is read only after the pixels were copied, so extras is filled only when a pixmap is
  // returned.
  ReadMetadata(handle.get(), extras);
  return out;
}
