/*
 * Splits the text at its existing newlines and wraps each piece in WrapLine. WrapLine asks
 * FittingPrefix for the longest prefix that fits, then moves the cut back to just after the last
 * '/' or blank in that prefix. It repeats this until the rest fits.
 */
#include "platform/text_wrap.h"

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; every other byte begins a character.
bool StartsCharacter(unsigned char c) { return (c & 0xC0) != 0x80; }

// Byte length of the longest prefix of `line` that fits, cut between characters; at least one
// character.
size_t FittingPrefix(const std::string& line, int maxWidth,
                     const std::function<int(const std::string&)>& width) {
  size_t fits = 0;
  for (size_t end = 1; end <= line.size(); ++end) {
    if (end < line.size() && !StartsCharacter(static_cast<unsigned char>(line[end]))) continue;
    // The first character is always taken, so even a width narrower than one character makes
    // progress.
    if (fits > 0 && width(line.substr(0, end)) > maxWidth) break;
    fits = end;
  }
  return fits;
}

void WrapLine(std::string line, int maxWidth, const std::function<int(const std::string&)>& width,
              std::string& out) {
  while (width(line) > maxWidth) {
    size_t cut = FittingPrefix(line, maxWidth, width);
    // Reached when the line is a single character wider than maxWidth: it is kept whole and the
    // loop ends.
    if (cut >= line.size()) break;
    const size_t soft = line.find_last_of("/ ", cut - 1);
    // Requiring soft > 0 keeps a leading '/' or blank from becoming a line of its own.
    if (soft != std::string::npos && soft > 0) cut = soft + 1;
    out += line.substr(0, cut);
    out += '\n';
    line.erase(0, cut);
  }
  out += line;
}

}  // namespace

std::string WrapLongLines(const std::string& text, int maxWidth,
                          const std::function<int(const std::string&)>& width) {
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    WrapLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), maxWidth,
             width, out);
    if (end == std::string::npos) return out;
    out += '\n';
    start = end + 1;
  }
}
