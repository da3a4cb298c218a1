// Files, streams of little-endian integers, program arguments and the end of the program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "platform/file_support.h"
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

namespace {
thread_local std::string tFileError;
}  // namespace

std::string LastFileError() { return tFileError; }
void SetFileError(const std::string& why) { tFileError = why; }
void SetFileErrorFromErrno(int error) { tFileError = std::strerror(error); }

namespace {

// The file a path finally names, following symlinks (also one that points to a file not yet
// there); the path itself when it is no symlink. Relative links count from their own folder.
std::string FollowSymlinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    std::filesystem::path link = std::filesystem::read_symlink(path, ec);
    if (ec) return path;
    path = link.is_absolute() ? link.string() : (std::filesystem::path(path).parent_path() / link).string();
  }
  return path;  // a loop: opening it fails with ELOOP, which is the right message
}

// "." + name + "." + PID + "-" + count + ".tmp": hidden, and named after the target, so that a
// left-over (after a power cut) is recognisable. The name is cut as far as needed for the whole to
// fit the folder's limit, so that whatever name fits gets its temporary file.
std::string TemporaryName(const std::string& folder, const std::string& name) {
  static std::atomic<unsigned> counter{0};
  const std::string tail = "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
  const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
  const size_t room = size_t(limit > 0 ? limit : 255) - std::min<size_t>(tail.size() + 1, 255);
  size_t keep = std::min(name.size(), room);
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
    --keep;  // whole UTF-8 characters
  return "." + name.substr(0, keep) + tail;
}

// The temporary files being written, for a signal handler to remove: fixed slots, since the
// handler may neither allocate nor lock. 0 free, 1 being filled in, 2 holding a live path.
struct TemporarySlot {
  std::atomic<int> state{0};
  char path[PATH_MAX];
};
TemporarySlot gTemporaries[64];

int RegisterTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;  // open() would have refused it
  for (int i = 0; i < int(std::size(gTemporaries)); ++i) {
    int free = 0;
    TemporarySlot& slot = gTemporaries[i];
    if (!slot.state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.state.store(2, std::memory_order_release);
    return i;
  }
  return -1;  // more files at once than slots: this one is not cleaned up after a signal
}

void ForgetTemporary(int slot) {
  if (slot >= 0) gTemporaries[slot].state.store(0, std::memory_order_release);
}

extern "C" void RemoveTemporariesAndDie(int signal) {
  const int saved = errno;
  for (TemporarySlot& slot : gTemporaries)
    if (slot.state.load(std::memory_order_acquire) == 2) unlink(slot.path);
  errno = saved;
  raise(signal);  // the handler was reset to the default when it ran: the signal ends the process
}

}  // namespace

void RemoveTemporaryFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndDie;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGHUP, SIGINT, SIGTERM}) {
    struct sigaction old {};
    // A signal ignored by whoever started us (nohup) stays ignored.
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

ReplacingFile::ReplacingFile(const std::string& path) {
  tFileError.clear();
  target_ = FollowSymlinks(path);
  struct stat st {};
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    SetFileErrorFromErrno(EISDIR);
    return;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    // A pipe would block until someone reads it, and a device is no picture file.
    SetFileError("not a regular file");
    return;
  }
  const std::filesystem::path t(target_);
  const std::string folder = t.has_parent_path() ? t.parent_path().string() : ".";
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp_ = folder + "/" + TemporaryName(folder, t.filename().string());
    // Known to the signal handler before it exists, so that no signal finds it unknown.
    slot_ = RegisterTemporary(temp_);
    fd = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);  // umask applies
    if (fd >= 0) break;
    const int error = errno;
    ForgetTemporary(slot_);
    slot_ = -1;
    errno = error;
    if (error != EEXIST) break;
  }
  if (fd < 0) {
    SetFileErrorFromErrno(errno);
    temp_.clear();
    return;
  }
  if (exists) {
    // The new file takes the old one's place, so it keeps its permissions and, where allowed,
    // its owner.
    if (fchown(fd, st.st_uid, st.st_gid) != 0) { /* not ours to change: keep our own */ }
    fchmod(fd, st.st_mode & 07777);
  }
  file_ = fdopen(fd, "wb");
  if (!file_) {
    SetFileErrorFromErrno(errno);
    close(fd);
    unlink(temp_.c_str());
    temp_.clear();
  }
}

ReplacingFile::~ReplacingFile() {
  if (file_) fclose(file_);
  if (!temp_.empty()) unlink(temp_.c_str());
  ForgetTemporary(slot_);
}

bool ReplacingFile::Commit(bool contentOk) {
  if (!file_) return false;
  int error = 0;
  auto check = [&](bool ok) {
    if (!ok && error == 0) error = errno ? errno : EIO;
    return ok;
  };
  errno = 0;
  bool ok = contentOk;
  ok = ok && check(fflush(file_) == 0) && check(!ferror(file_));
  // Only a complete file on the disk may take the old one's place.
  ok = ok && (temp_.empty() || check(fsync(fileno(file_)) == 0));
  const bool closed = fclose(file_) == 0;
  file_ = nullptr;
  ok = ok && check(closed);
  if (ok && !temp_.empty()) {
    ok = check(rename(temp_.c_str(), target_.c_str()) == 0);
    if (ok) {
      temp_.clear();
      ForgetTemporary(slot_);
      slot_ = -1;
    }
  }
  if (!ok && (contentOk || tFileError.empty())) SetFileErrorFromErrno(error ? error : EIO);
  return ok;
}

struct Stream {
  FILE* f = nullptr;
  std::unique_ptr<ReplacingFile> out;  // streams opened for writing
  bool writeFailed = false;
  ~Stream() {
    if (f && !out) fclose(f);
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

// The old file stays until Close has the new one complete; a stream dropped without Close leaves
// it untouched.
StreamPtr OpenFileForWrite(const std::string& path) {
  auto out = std::make_unique<ReplacingFile>(path);
  if (!out->file()) return nullptr;
  auto s = std::make_shared<Stream>();
  s->f = out->file();
  s->out = std::move(out);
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
  if (s->out) {
    s->f = nullptr;
    const bool ok = s->out->Commit(!s->writeFailed);
    s->out.reset();
    return ok;
  }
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
