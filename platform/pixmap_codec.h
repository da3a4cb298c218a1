// Internal to the platform layer: decoders and encoders behind LoadPixmap and SavePixmapAs*.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

// True when a w x h picture is within kMaxPixmapSide and kMaxPixmapPixels.
bool PixmapSizeAllowed(int64_t w, int64_t h);

// The bytes of a picture file on disk as LoadPixmapFromFile would read them; false for a missing,
// empty or oversized file.
bool ReadPictureFile(const std::string& path, std::vector<uint8_t>& bytes);

// NewPixmapToFill in ordinary pages, faulted in by whoever writes them first: for a picture that a
// decoder fills once while other threads work and that is read once. On virtual machines that
// hand memory back to their host, fresh huge pages cost several times as much to fault in.
PixmapPtr NewPixmapToFillOnce(int w, int h, PixmapFormat format);

// Decoders: nullptr unless the data is a complete picture of that format within the size limits.
// A decoder that knows why it refuses says so with RefuseDecode (the first reason counts).
void RefuseDecode(const char* why);
inline constexpr const char* kPictureTooLarge =
    "a picture larger than it reads (30000 pixels a side, 80 megapixels)";
PixmapPtr DecodePngPixmap(const uint8_t* data, size_t size);
PixmapPtr DecodeJpegPixmap(const uint8_t* data, size_t size);
PixmapPtr DecodeBmpPixmap(const uint8_t* data, size_t size);

// A file replaced only as a whole: written to a temporary file beside the target (beside a
// symlink's target, when the path is a symlink, which then stays one) and renamed over the target
// after a complete, flushed write, so a failed save never costs the old file. A path that exists
// and is not a regular file (a device such as /dev/null) is written in place.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::string& path);  // file() is null when it cannot be created
  ~ReplacingFile();                                  // without a Commit the target is untouched
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  FILE* file() const { return file_; }
  // Puts the written file in place if contentOk and every byte reached the disk; true then.
  // A caller passing false has said why with SetFileError first.
  bool Commit(bool contentOk);

 private:
  std::string target_, temp_;
  FILE* file_ = nullptr;
};

// The reason LastFileError reports: a text, or the system's text for an errno value.
void SetFileError(const std::string& why);
void SetFileErrorFromErrno(int error);

// Reads exactly n bytes from a platform stream.
bool ReadBytes(const StreamPtr& s, uint8_t* out, size_t n);
