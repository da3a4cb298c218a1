#include "platform/dropped_file.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "" for a broken escape and for an escaped NUL, which no path can hold.
std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // An escape needs two more characters, so "%4" at the end gives "".
    if (i + 2 >= text.size()) return {};
    const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return {};
    // "%20" gives 2 * 16 + 0 = 32, a space.
    out += char(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace

std::string DroppedFilePath(const std::string& uriList) {
  size_t start = 0;
  while (start < uriList.size()) {
    size_t end = uriList.find('\n', start);
    if (end == std::string::npos) end = uriList.size();
    std::string line = uriList.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '/') return line;  // a plain path, as some programs drop text
    const std::string scheme = "file://";
    // Only the first entry counts, so another scheme ends the search.
    if (line.compare(0, scheme.size(), scheme) != 0) return {};
    std::string rest = line.substr(scheme.size());
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) return {};
    const std::string host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return {};
    return PercentDecoded(rest.substr(slash));
  }
  return {};
}
