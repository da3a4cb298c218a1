// Reading pictures: by name from the program's resources or from a file, and from memory by
// content, through the decoders that accept it.
#include "codec/picture_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "codec/pixmap_codec.h"
#include "resources/resources.h"

namespace {
thread_local const char* tRefusal = nullptr;
thread_local PictureFault tFault = PictureFault::kNone;

PictureFault FaultOfErrno(int error) {
  return error == ENOENT || error == ENOTDIR ? PictureFault::kMissing
         : error == EACCES || error == EPERM ? PictureFault::kDenied
         : error == EISDIR                   ? PictureFault::kNoFile
                                             : PictureFault::kOther;
}

// A decoder refuses a picture that would need too much memory, or one that is hostile.
PictureFault FaultOfRefusal(const char* why) {
  if (std::strstr(why, "larger") || std::strstr(why, "memory")) return PictureFault::kTooLarge;
  if (std::strstr(why, "does not read") || std::strstr(why, "no decoder") || std::strstr(why, "animated"))
    return PictureFault::kNoPicture;
  return PictureFault::kDamaged;
}

// Why data that no decoder accepted is no picture: a decoder's own reason, else by the signature.
const char* RefusalReason(const uint8_t* data, size_t size) {
  if (tRefusal) return tRefusal;
  if (size >= 8 && memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return "a damaged PNG picture";
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return "a damaged JPEG picture";
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return "a damaged or unsupported BMP picture";
  if (size >= 12 && memcmp(data, "RIFF", 4) == 0 && memcmp(data + 8, "WEBP", 4) == 0)
    return "a damaged or unsupported WebP picture";
  if (size >= 4 && (memcmp(data, "II*\0", 4) == 0 || memcmp(data, "MM\0*", 4) == 0))
    return "a damaged or unsupported TIFF picture";
  if (size >= 12 && memcmp(data + 4, "ftyp", 4) == 0) return "a damaged or unsupported HEIC or AVIF picture";
  return "not a picture it reads (JPEG, PNG, BMP, WebP, TIFF, HEIC or AVIF)";
}
}  // namespace

bool SavablePixmap(const PixmapPtr& p) {
  if (p && p->w >= 1 && p->h >= 1 && p->px.size() == size_t(p->w) * size_t(p->h)) return true;
  SetFileError("no picture to save");
  return false;
}

void RefuseDecode(const char* why) {
  if (!tRefusal) tRefusal = why;
}

const char* DecodeRefusal() { return tRefusal; }
PictureFault LastPictureFault() { return tFault; }

PixmapPtr LoadPixmapFromMemory(const uint8_t* data, size_t size, PictureMetadata* metadata) {
  if (!data || size == 0) {
    SetFileError("an empty file");
    tFault = PictureFault::kNoPicture;
    return nullptr;
  }
  tRefusal = nullptr;
  DecodedExtras extras;
  PixmapPtr p = DecodePngPixmap(data, size, extras);
  if (!p) p = DecodeJpegPixmap(data, size, extras);
  if (!p) p = DecodeBmpPixmap(data, size);
  if (!p) p = DecodeWebpPixmap(data, size, extras);
  if (!p) p = DecodeTiffPixmap(data, size, extras);
  if (!p) p = DecodeHeifPixmap(data, size, extras);
  // Turned upright before anything else sees it; the stored picture goes at once.
  if (p && extras.orientation != 1) p = OrientPixmap(p, extras.orientation);
  const char* why = p ? "" : RefusalReason(data, size);
  SetFileError(why);
  tFault = p                           ? PictureFault::kNone
           : tRefusal                  ? FaultOfRefusal(tRefusal)
           : std::strstr(why, "not a") ? PictureFault::kNoPicture
                                       : PictureFault::kDamaged;
  if (p && metadata) *metadata = std::move(extras.metadata);
  return p;
}

// Pictures beyond this are refused before reading them into memory.
constexpr size_t kMaxPictureFileBytes = size_t(1) << 30;

bool ReadPictureFile(const std::string& path, std::vector<uint8_t>& bytes) {
  StreamPtr s = OpenFileForRead(path);
  if (!s) return false;
  size_t size = StreamSize(s);
  if (size == 0 || size > kMaxPictureFileBytes) return false;
  bytes.resize(size);
  return ReadBytes(s, bytes.data(), size);
}

PixmapPtr LoadPixmapFromFile(const std::string& path, PictureMetadata* metadata) {
  errno = 0;
  StreamPtr s = OpenFileForRead(path);
  if (!s) {
    // OpenFileForRead refuses anything but a regular file before opening it.
    struct stat st {};
    int error = 0;
    if (stat(path.c_str(), &st) != 0)
      error = errno;
    else if (S_ISDIR(st.st_mode))
      error = EISDIR;
    else if (S_ISREG(st.st_mode))
      error = errno ? errno : EACCES;
    if (error) {
      SetFileErrorFromErrno(error);
      tFault = FaultOfErrno(error);
    } else {
      SetFileError("not a regular file");
      tFault = PictureFault::kNoFile;
    }
    return nullptr;
  }
  size_t size = StreamSize(s);
  if (size > kMaxPictureFileBytes) {
    SetFileError("larger than any picture it reads (1 GB)");
    tFault = PictureFault::kTooLarge;
    return nullptr;
  }
  std::vector<uint8_t> bytes(size);
  if (size > 0 && !ReadBytes(s, bytes.data(), size)) {
    SetFileErrorFromErrno(errno ? errno : EIO);
    tFault = PictureFault::kOther;
    return nullptr;
  }
  return LoadPixmapFromMemory(bytes.data(), size, metadata);
}

// Only the program's own names reach this: pictures the user names go to LoadPixmapFromFile.
PixmapPtr LoadPixmap(const std::string& source) {
  ResourceData res = FindResource(source);
  if (res.data) return LoadPixmapFromMemory(res.data, res.size);
  return LoadPixmapFromFile(source);
}

ImagePtr LoadDrawImage(const std::string& source) { return LoadDrawImage(LoadPixmap(source)); }

ImagePtr LoadDrawAnimImage(const std::string& source, int cellW, int cellH, int first, int count) {
  return LoadDrawAnimImage(LoadPixmap(source), cellW, cellH, first, count);
}
