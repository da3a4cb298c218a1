#include "tools/file_lists.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

std::vector<std::string> SplitPathList(std::string_view text, bool nulSeparated) {
  const char separator = nulSeparated ? '\0' : '\n';
  std::vector<std::string> paths;
  while (!text.empty()) {
    // find gives npos when no separator is left, so the last entry runs to the end; "a\n\nb"
    // yields "a" and "b", the empty middle entry being skipped.
    const size_t end = std::min(text.find(separator), text.size());
    if (end > 0) paths.emplace_back(text.substr(0, end));
    // Past the separator, but clamped so a final entry without a trailing separator empties the
    // view.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return paths;
}

std::optional<std::string> ReadPathList(const std::string& source, bool nulSeparated,
                                        std::vector<std::string>& paths) {
  // Plain read(2): a pipe from find or GNU parallel and a list of a million names alike.
  const bool stdinList = source == "-";
  const int fd = stdinList ? STDIN_FILENO : open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string(std::strerror(errno));
  std::string text;
  char buffer[1 << 16];
  std::optional<std::string> error;
  for (;;) {
    // A read interrupted by a signal is retried; any other failure ends the loop with its errno
    // text.
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, size_t(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      error = std::strerror(errno);
      break;
    }
  }
  // Standard input belongs to the caller and stays open.
  if (!stdinList) close(fd);
  // On a read error `paths` keeps whatever it held before.
  if (!error) paths = SplitPathList(text, nulSeparated);
  return error;
}

std::optional<Shard> ParseShard(std::string_view text) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  // Digits only: from_chars alone would also take a leading '-' or a number cut short by text.
  auto number = [](std::string_view digits) -> std::optional<size_t> {
    // At most nine digits keeps the value below 10^9, so from_chars cannot overflow.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    size_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
  };
  const std::optional<size_t> k = number(text.substr(0, slash)), n = number(text.substr(slash + 1));
  // "0/3" and "4/3" are rejected; "2/3" gives {2, 3}.
  if (!k || !n || *k < 1 || *k > *n) return std::nullopt;
  return Shard{*k, *n};
}

ShardRange ShardOf(Shard shard, size_t count) {
  // In 128 bits: K * count cannot overflow.
  const auto at = [&](size_t part) { return size_t((unsigned __int128)part * count / shard.n); };
  return {at(shard.k - 1), at(shard.k)};
}

namespace {
// The length of the valid UTF-8 sequence at the start of `s` (overlong forms, surrogates and
// values past U+10FFFF are not valid), or 0.
size_t Utf8Length(std::string_view s) {
  const auto byte = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
  const unsigned c = byte(0);
  const auto tail = [&](size_t i) { return (byte(i) & 0xC0u) == 0x80u; };
  if (c < 0x80) return 1;
  // 0xC0 and 0xC1 would only start overlong two-byte forms.
  if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
    // encode a surrogate.
    const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    return byte(1) >= lo && byte(1) <= hi && tail(2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    // After 0xF0 the second byte must reach 0x90 to avoid overlong forms; after 0xF4 it must stay
    // at or below 0x8F to stay within U+10FFFF.
    const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    return byte(1) >= lo && byte(1) <= hi && tail(2) && tail(3) ? 4 : 0;
  }
  return 0;
}

void AppendEscape(std::string& out, const char* format, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}
}  // namespace

std::string JsonString(std::string_view bytes) {
  std::string out = "\"";
  out.reserve(bytes.size() + 2);
  while (!bytes.empty()) {
    const unsigned char c = static_cast<unsigned char>(bytes[0]);
    const size_t length = Utf8Length(bytes);
    if (length == 0) {
      AppendEscape(out, "\\udc%02x", c);
      bytes.remove_prefix(1);
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      AppendEscape(out, "\\u%04x", c);
    } else if (c == 0xC2 && static_cast<unsigned char>(bytes[1]) < 0xA0) {
      AppendEscape(out, "\\u%04x", static_cast<unsigned char>(bytes[1]));  // C1 controls
    } else {
      out.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  return out + "\"";
}

std::string ProgressJson(const std::string& path, const std::string& output, FileOutcome outcome,
                         double seconds, const std::string& error) {
  const char* status = outcome == FileOutcome::kWritten ? "written"
                       : outcome == FileOutcome::kFailed ? "failed"
                                                          : "skipped";
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", seconds);
  return "{\"path\":" + JsonString(path) + ",\"output\":" + JsonString(output) + ",\"status\":\"" + status +
         "\",\"seconds\":" + time + ",\"error\":" + (error.empty() ? "null" : JsonString(error)) + "}\n";
}
