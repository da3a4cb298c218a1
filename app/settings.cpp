#include "app/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/state.h"
#include "platform/platform.h"

std::string DefaultSettingsPath() {
  std::string home;
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  return home + "/.Lumora-1.1.ini";
}

int ParseSettings(const std::string& bytes) {
  if (bytes.size() != 4) return -1;
  const auto b = [&](int i) { return uint32_t(uint8_t(bytes[size_t(i)])); };
  const int32_t value = int32_t(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
  if (value < kMinPreviewSize || value > kMaxPreviewSize) return -1;
  return value;
}

void ReadSettings() {
  if (FileKind(SettingsPath) != 1) return;
  std::ifstream in(SettingsPath, std::ios::binary);
  // Read at most one byte more than a valid file holds: enough to reject a longer one.
  std::string bytes(5, '\0');
  in.read(bytes.data(), 5);
  bytes.resize(size_t(in.gcount()));
  if (const int size = ParseSettings(bytes); size > 0) PreviewW = size;
}

// OpenFileForWrite replaces the file only once the new one is complete, and writes through a
// symlink to its target.
void WriteSettings() {
  StreamPtr out = OpenFileForWrite(SettingsPath);
  if (!out) return;
  WriteInt(out, PreviewW);
  Close(out);
}
