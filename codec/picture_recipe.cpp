// The recipe a saved picture carries: read from a PNG text chunk or a JPEG comment before the
// pixels. The chunks and segments are walked by hand rather than through libpng or libjpeg, which
// read and keep every text chunk or comment before the picture data, whatever it claims to hold:
// here only the recipe's own is read, the first one ends the walk, and every other is skipped
// unread, so a hostile file costs a few reads and at most kMaxRecipeBytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "codec/picture_files.h"
#include "platform/file_support.h"

namespace {

// A recipe is a few kilobytes; this is room for the longest chain lumora-batch runs and more.
constexpr size_t kMaxRecipeBytes = 65535;
// Chunks or segments looked at before the picture data; a real picture has a handful.
constexpr int kMaxHeaderParts = 1000;

struct FileCloser {
  void operator()(FILE* f) const { fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// What one walk found: a recipe, none, or a refusal whose reason is in LastFileError.
struct Found {
  bool refused = false;
  std::string recipe;
};
Found Refuse(const std::string& why) {
  SetFileError(why);
  return {true, {}};
}

bool ReadExactly(FILE* f, void* out, size_t n) { return fread(out, 1, n, f) == n; }
bool Skip(FILE* f, uint32_t n) { return fseeko(f, off_t(n), SEEK_CUR) == 0; }

uint32_t Be32(const uint8_t* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

// A zlib stream inflated to at most kMaxRecipeBytes; nothing for a damaged or (tooLong) longer one.
std::optional<std::string> Inflate(const uint8_t* data, size_t size, bool& tooLong) {
  std::string out(kMaxRecipeBytes + 1, '\0');
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = uInt(size);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int status = inflate(&z, Z_FINISH);
  const size_t length = out.size() - z.avail_out;
  inflateEnd(&z);
  tooLong = length > kMaxRecipeBytes;
  if (status != Z_STREAM_END || tooLong) return std::nullopt;
  out.resize(length);
  return out;
}

constexpr const char* kTooLong = "a recipe longer than any lumora-batch reads (64 KB)";

// The text of a tEXt, zTXt or iTXt chunk named kRecipeKey (body: the chunk's data); nothing for
// another name. A refusal for a recipe chunk that is damaged or too long.
std::optional<Found> RecipeOfTextChunk(const char* type, const std::vector<uint8_t>& body) {
  const size_t key = std::strlen(kRecipeKey);
  if (body.size() <= key || std::memcmp(body.data(), kRecipeKey, key) != 0 || body[key] != 0)
    return std::nullopt;
  const uint8_t* p = body.data() + key + 1;
  const uint8_t* end = body.data() + body.size();
  bool compressed = false;
  if (std::strcmp(type, "zTXt") == 0) {
    if (p == end || *p != 0) return Refuse("a damaged PNG picture");
    compressed = true;
    ++p;
  } else if (std::strcmp(type, "iTXt") == 0) {
    if (end - p < 2 || p[1] != 0) return Refuse("a damaged PNG picture");
    compressed = p[0] != 0;
    p += 2;
    for (int field = 0; field < 2; ++field) {  // language tag, translated keyword
      const auto* nul = static_cast<const uint8_t*>(std::memchr(p, 0, size_t(end - p)));
      if (!nul) return Refuse("a damaged PNG picture");
      p = nul + 1;
    }
  }
  if (!compressed) {
    if (size_t(end - p) > kMaxRecipeBytes) return Refuse(kTooLong);
    return Found{false, std::string(p, end)};
  }
  bool tooLong = false;
  std::optional<std::string> text = Inflate(p, size_t(end - p), tooLong);
  if (!text) return Refuse(tooLong ? kTooLong : "a damaged PNG picture");
  return Found{false, std::move(*text)};
}

// The writer puts the recipe before the picture data; the walk ends there.
Found PngRecipe(FILE* f) {
  uint8_t signature[8];
  if (!ReadExactly(f, signature, 8)) return Refuse("a damaged PNG picture");
  // A recipe chunk's data: the name, its separators and the text, compressed or not; deflate
  // adds a little to text that does not compress.
  const size_t maxBody = std::strlen(kRecipeKey) + 16 + kMaxRecipeBytes + kMaxRecipeBytes / 1000 + 64;
  std::vector<uint8_t> body;
  for (int part = 0; part < kMaxHeaderParts; ++part) {
    uint8_t head[8];
    if (!ReadExactly(f, head, 8)) return Refuse("a damaged PNG picture");
    const uint32_t length = Be32(head);
    char type[5] = {char(head[4]), char(head[5]), char(head[6]), char(head[7]), 0};
    if (length > 0x7FFFFFFFu) return Refuse("a damaged PNG picture");
    if (std::strcmp(type, "IDAT") == 0 || std::strcmp(type, "IEND") == 0) return {};
    const bool text = std::strcmp(type, "tEXt") == 0 || std::strcmp(type, "zTXt") == 0 ||
                      std::strcmp(type, "iTXt") == 0;
    if (!text) {
      if (!Skip(f, length + 4)) return Refuse("a damaged PNG picture");
      continue;
    }
    // Only the name is read of a chunk too long to be a recipe.
    const size_t key = std::strlen(kRecipeKey) + 1;
    if (length > maxBody) {
      body.resize(key);
      if (length >= key && !ReadExactly(f, body.data(), key)) return Refuse("a damaged PNG picture");
      if (length >= key && std::memcmp(body.data(), kRecipeKey, key) == 0) return Refuse(kTooLong);
      if (!Skip(f, length - uint32_t(length >= key ? key : 0) + 4)) return Refuse("a damaged PNG picture");
      continue;
    }
    body.resize(length);
    uint8_t crc[4];
    if (!ReadExactly(f, body.data(), length) || !ReadExactly(f, crc, 4)) return Refuse("a damaged PNG picture");
    std::optional<Found> found = RecipeOfTextChunk(type, body);
    if (!found) continue;
    if (!found->refused) {
      uLong sum = crc32(0, head + 4, 4);
      sum = crc32(sum, body.data(), uInt(body.size()));
      if (uint32_t(sum) != Be32(crc)) return Refuse("a damaged PNG picture");
    }
    return *found;
  }
  return Refuse("a damaged PNG picture");
}

// The first comment that starts with "lumora-recipe: ", before the scan data.
Found JpegRecipe(FILE* f) {
  uint8_t soi[2];
  if (!ReadExactly(f, soi, 2)) return Refuse("a damaged JPEG picture");
  const size_t key = std::strlen(kRecipeKey);
  std::vector<uint8_t> body;
  for (int part = 0; part < kMaxHeaderParts; ++part) {
    int c = fgetc(f);
    if (c != 0xFF) return Refuse("a damaged JPEG picture");
    while (c == 0xFF) c = fgetc(f);  // fill bytes
    if (c == EOF) return Refuse("a damaged JPEG picture");
    if (c == 0xDA || c == 0xD9) return {};  // scan data or the end: no recipe before them
    if (c == 0x01 || (c >= 0xD0 && c <= 0xD7)) continue;  // markers without a segment
    uint8_t len[2];
    if (!ReadExactly(f, len, 2)) return Refuse("a damaged JPEG picture");
    const size_t length = size_t(len[0]) << 8 | len[1];
    if (length < 2) return Refuse("a damaged JPEG picture");
    if (c != 0xFE) {
      if (!Skip(f, uint32_t(length - 2))) return Refuse("a damaged JPEG picture");
      continue;
    }
    body.resize(length - 2);
    if (!ReadExactly(f, body.data(), body.size())) return Refuse("a damaged JPEG picture");
    if (body.size() >= key + 2 && std::memcmp(body.data(), kRecipeKey, key) == 0 &&
        std::memcmp(body.data() + key, ": ", 2) == 0)
      return {false, std::string(body.begin() + long(key) + 2, body.end())};
  }
  return Refuse("a damaged JPEG picture");
}

}  // namespace

std::string ReadPictureRecipe(const std::string& path) {
  SetFileError("");
  // Opened without waiting, so that a pipe put in the file's place cannot block the reader.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetFileErrorFromErrno(errno);
    return {};
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode))
      SetFileErrorFromErrno(EISDIR);
    else
      SetFileError("not a regular file");
    close(fd);
    return {};
  }
  File f(fdopen(fd, "rb"));
  if (!f) {
    SetFileErrorFromErrno(errno);
    close(fd);
    return {};
  }
  unsigned char head[8] = {};
  const size_t n = fread(head, 1, sizeof head, f.get());
  rewind(f.get());
  Found found;
  if (n == 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0)
    found = PngRecipe(f.get());
  else if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
    found = JpegRecipe(f.get());
  else
    return {};
  return found.refused ? std::string() : found.recipe;
}
