#include "platform/file_filter.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string ToCase(std::string s, int (*convert)(int)) {
  for (char& c : s) c = char(convert(static_cast<unsigned char>(c)));
  return s;
}

// "*.png", ".png" and " png " all mean png. Characters that carry meaning in FLTK's patterns
// would break the brace list, so such an extension is dropped rather than passed on.
std::string CleanExtension(const std::string& raw) {
  std::string ext = Trim(raw);
  if (ext.rfind("*.", 0) == 0) ext.erase(0, 2);
  else if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  if (ext.find_first_of("{},*?[]\t\n/\\") != std::string::npos) return "";
  return ToCase(ext, tolower);
}

// Lower-case spellings of a group in their given order, without repeats; with `jpegToo`, jpeg
// after jpg.
std::vector<std::string> GroupExtensions(const std::string& list, bool jpegToo) {
  std::vector<std::string> exts;
  auto add = [&exts](const std::string& e) {
    if (!e.empty() && std::find(exts.begin(), exts.end(), e) == exts.end()) exts.push_back(e);
  };
  for (const std::string& raw : Split(list, ',')) {
    std::string ext = CleanExtension(raw);
    add(ext);
    if (jpegToo && ext == "jpg") add("jpeg");
  }
  return exts;
}

std::string PatternFor(const std::vector<std::string>& exts) {
  std::string pattern = "*.{";
  bool first = true;
  for (int (*convert)(int) : {tolower, toupper}) {
    for (const std::string& e : exts) {
      std::string spelled = ToCase(e, convert);
      if (convert == toupper && spelled == e) continue;  // digits only: nothing new in upper case
      pattern += (first ? "" : ",") + spelled;
      first = false;
    }
  }
  return pattern + "}";
}

}  // namespace

std::string FltkFileFilter(const std::string& filter, bool save) {
  std::string result;
  for (const std::string& group : Split(filter, ';')) {
    if (Trim(group).empty()) continue;
    size_t colon = group.find(':');
    std::string label = colon == std::string::npos ? "" : Trim(group.substr(0, colon));
    // A tab would split the filter; FLTK finds the pattern at the first parenthesis.
    std::replace_if(label.begin(), label.end(),
                    [](char c) { return c == '\t' || c == '\n' || c == '(' || c == ')'; }, ' ');
    std::string list = colon == std::string::npos ? group : group.substr(colon + 1);
    std::vector<std::string> exts = GroupExtensions(list, !save);
    if (exts.empty()) continue;
    if (!result.empty()) result += '\t';
    result += label.empty() ? PatternFor(exts) : label + " (" + PatternFor(exts) + ")";
  }
  return result;
}
