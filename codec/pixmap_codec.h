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
inline constexpr const char* kPictureTooLarge =
    "a picture larger than it reads (30000 pixels a side, 80 megapixels)";
PixmapPtr DecodePngPixmap(const uint8_t* data, size_t size);
PixmapPtr DecodeJpegPixmap(const uint8_t* data, size_t size);
PixmapPtr DecodeBmpPixmap(const uint8_t* data, size_t size);
