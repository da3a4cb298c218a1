// Internal to the picture files: decoders and encoders behind LoadPixmap and SavePixmapAs*.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "codec/picture_files.h"
#include "platform/file_support.h"
#include "platform/platform.h"

// The bytes of a picture file on disk as LoadPixmapFromFile would read them; false for a missing,
// empty or oversized file.
bool ReadPictureFile(const std::string& path, std::vector<uint8_t>& bytes);

// Decoders: nullptr unless the data is a complete picture of that format within the size limits.
// A decoder that knows why it refuses says so with RefuseDecode (the first reason counts).
void RefuseDecode(const char* why);
// The reason given on this thread since it started or since the last LoadPixmapFromMemory; null
// for none.
const char* DecodeRefusal();
inline constexpr const char* kPictureTooLarge =
    "a picture larger than it reads (30000 pixels a side, 80 megapixels)";
// What a decoder found besides the pixels: the metadata, and how the stored picture is to be
// turned to stand upright (an EXIF orientation, 1..8).
struct DecodedExtras {
  PictureMetadata metadata;
  int orientation = 1;
};
PixmapPtr DecodePngPixmap(const uint8_t* data, size_t size, DecodedExtras& extras);
PixmapPtr DecodeJpegPixmap(const uint8_t* data, size_t size, DecodedExtras& extras);
PixmapPtr DecodeBmpPixmap(const uint8_t* data, size_t size);
PixmapPtr DecodeWebpPixmap(const uint8_t* data, size_t size, DecodedExtras& extras);
PixmapPtr DecodeTiffPixmap(const uint8_t* data, size_t size, DecodedExtras& extras);
// HEIC and AVIF; the container's own rotation and mirroring are applied already.
PixmapPtr DecodeHeifPixmap(const uint8_t* data, size_t size, DecodedExtras& extras);

// Metadata (picture_metadata.cpp).
// The largest block of metadata kept; a larger one is left out.
inline constexpr size_t kMaxMetadataBytes = size_t(1) << 20;
// The EXIF orientation 1..8 of a TIFF-structured EXIF block; 1 for none or one that cannot be read.
int ExifOrientation(const std::vector<uint8_t>& exif);
// EXIF as a TIFF structure from a block that may start with the "Exif\0\0" header; empty when
// it is larger than kMaxMetadataBytes.
std::vector<uint8_t> ExifBlock(const uint8_t* data, size_t size);
// The picture turned as EXIF orientation `orientation` says, so that it stands upright.
PixmapPtr OrientPixmap(const PixmapPtr& p, int orientation);
// The EXIF to save with a w x h result of a picture that carried `exif`: orientation 1, no
// thumbnail, the picture's own size. Empty when there is nothing to save or it cannot be read.
std::vector<uint8_t> ExifForSaving(const std::vector<uint8_t>& exif, int w, int h);
// The XMP to save with such a result: any orientation it states set to 1.
std::string XmpForSaving(const std::string& xmp);

// True when `p` is a whole picture to save; else false, with the reason set (SetFileError).
bool SavablePixmap(const PixmapPtr& p);
