// Internal to the platform layer and the picture files above it: size limits, pixmaps filled once,
// files replaced as a whole and the reason a file operation failed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"

// True when a w x h picture is within kMaxPixmapSide and kMaxPixmapPixels.
bool PixmapSizeAllowed(int64_t w, int64_t h);

// NewPixmapToFill in ordinary pages, faulted in by whoever writes them first: for a picture that a
// decoder fills once while other threads work and that is read once. On virtual machines that
// hand memory back to their host, fresh huge pages cost several times as much to fault in.
PixmapPtr NewPixmapToFillInSmallPages(int w, int h, PixmapFormat format);

// A file replaced only as a whole: written to a temporary file beside the target (beside a
// symlink's target, when the path is a symlink, which then stays one) and renamed over the target
// after a complete, flushed write, so a failed save never costs the old file. A path that exists
// and is not a regular file (a pipe, a device) is refused.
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
  int slot_ = -1;  // where a signal handler finds temp_
};

// The reason LastFileError reports: a text, or the system's text for an errno value.
void SetFileError(const std::string& why);
void SetFileErrorFromErrno(int error);

// Reads exactly n bytes from a platform stream.
bool ReadBytes(const StreamPtr& s, uint8_t* out, size_t n);
