#include "platform/shown_text.h"

namespace {

// The length of the printable UTF-8 character at text[i]; 0 for a control character (C0, DEL,
// C1) or a byte that starts no valid character.
size_t Utf8Length(const std::string& text, size_t i) {
  const auto at = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0; };
  const unsigned char c = at(i);
  if (c >= 0x20 && c < 0x7F) return 1;
  const size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (n == 0) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  const unsigned char c1 = at(i + 1);
  if (c == 0xC2 && c1 < 0xA0) return 0;                                  // C1 controls
  if ((c == 0xE0 && c1 < 0xA0) || (c == 0xF0 && c1 < 0x90)) return 0;   // overlong
  if ((c == 0xED && c1 >= 0xA0) || (c == 0xF4 && c1 >= 0x90)) return 0;  // surrogates, beyond U+10FFFF
  return n;
}

}  // namespace

std::string ShownPath(const std::string& text) {
  std::string shown = "'";
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t n = Utf8Length(text, i);
    if (n > 0) {
      shown.append(text, i, n);
      i += n - 1;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else {
      static const char kHex[] = "0123456789abcdef";
      shown += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return shown + "'";
}

std::string Shown(const std::string& text) {
  if (text.size() <= kShownBytes) return ShownPath(text);
  size_t cut = kShownBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  return ShownPath(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}
