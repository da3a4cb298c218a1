// Files, streams of little-endian integers, program arguments and the end of the program.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/pixmap_codec.h"
#include "platform/state.h"

int FileKind(const std::string& path) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return 0;
  if (S_ISREG(st.st_mode)) return 1;
  if (S_ISDIR(st.st_mode)) return 2;
  return 0;
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return "";
  std::error_code ec;
  auto abs = std::filesystem::absolute(path, ec);
  if (ec) return path;
  return abs.lexically_normal().string();
}

struct Stream {
  FILE* f = nullptr;
  bool writeFailed = false;
  ~Stream() {
    if (f) fclose(f);
  }
};

StreamPtr OpenFileForRead(const std::string& path) {
  if (FileKind(path) != 1) return nullptr;  // fopen would happily "open" a directory
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  auto s = std::make_shared<Stream>();
  s->f = f;
  return s;
}

StreamPtr OpenFileForWrite(const std::string& path) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  auto s = std::make_shared<Stream>();
  s->f = f;
  return s;
}

// Byte order is fixed on disk, whatever the host's.
bool ReadInt(const StreamPtr& s, int32_t& value) {
  if (!s || !s->f) return false;
  uint8_t b[4];
  if (fread(b, 1, 4, s->f) != 4) return false;
  value = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
  return true;
}

bool WriteInt(const StreamPtr& s, int32_t value) {
  if (!s || !s->f) return false;
  uint32_t u = uint32_t(value);
  uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  bool ok = fwrite(b, 1, 4, s->f) == 4;
  if (!ok) s->writeFailed = true;
  return ok;
}

bool Close(const StreamPtr& s) {
  if (!s || !s->f) return false;
  bool ok = !s->writeFailed && fflush(s->f) == 0 && !ferror(s->f);
  ok = fclose(s->f) == 0 && ok;
  s->f = nullptr;
  return ok;
}

size_t StreamSize(const StreamPtr& s) {
  if (!s || !s->f) return 0;
  fflush(s->f);
  struct stat st {};
  if (fstat(fileno(s->f), &st) != 0) return 0;
  return size_t(st.st_size);
}

namespace {
std::vector<std::string>& Args() {
  static std::vector<std::string> args;
  return args;
}
}  // namespace

void SetProgramArgs(int argc, char** argv) {
  Args().clear();
  for (int i = 1; i < argc; ++i) Args().emplace_back(argv[i]);
}

std::vector<std::string> ProgramArgs() { return Args(); }

void RegisterAtExit(std::function<void()> handler) {
  if (handler) Platform().atExit.push_back(std::move(handler));
}

// Each handler is taken off the list before it runs, so a handler that ends the program again
// runs only the handlers still waiting instead of starting over.
void EndProgram() {
  auto& handlers = Platform().atExit;
  while (!handlers.empty()) {
    auto handler = std::move(handlers.back());
    handlers.pop_back();
    handler();
  }
  CurrentBackend().Exit(0);
  std::abort();  // a backend whose Exit returned broke its contract
}

bool ReadBytes(const StreamPtr& s, uint8_t* out, size_t n) {
  return s && s->f && fread(out, 1, n, s->f) == n;
}
