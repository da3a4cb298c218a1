// Internal to the platform layer: decoders and encoders behind LoadPixmap and SavePixmapAs*.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

// True when a w x h picture is within kMaxPixmapSide and kMaxPixmapPixels.
bool PixmapSizeAllowed(int64_t w, int64_t h);

PixmapPtr LoadPixmapFromFile(const std::string& path);
// The bytes of a picture file as LoadPixmap would read them; false for a resource name, a
// missing, empty or oversized file.
bool ReadPictureFile(const std::string& path, std::vector<uint8_t>& bytes);

// Decoders: nullptr unless the data is a complete picture of that format within the size limits.
PixmapPtr DecodePngPixmap(const uint8_t* data, size_t size);
PixmapPtr DecodeJpegPixmap(const uint8_t* data, size_t size);
PixmapPtr DecodeBmpPixmap(const uint8_t* data, size_t size);

// Flushes and closes a file an encoder wrote; removes it unless everything succeeded.
bool FinishWrittenFile(FILE* f, const std::string& path, bool encodedOk);

// Reads exactly n bytes from a platform stream.
bool ReadBytes(const StreamPtr& s, uint8_t* out, size_t n);
