// Long lines of a message box broken to a width: a path of a few hundred bytes would otherwise
// make the box wider than the screen and push its buttons out of reach.
#pragma once

#include <functional>
#include <string>

// Breaks every line of `text` wider than `maxWidth` (as `width` measures a piece of text) into
// lines that fit: after the last '/' or blank that fits, else after the last character that
// fits. UTF-8 sequences stay whole; a line gets at least one character, however narrow the
// width. Lines that fit, and the line breaks already there, stay as they are.
std::string WrapLongLines(const std::string& text, int maxWidth,
                          const std::function<int(const std::string&)>& width);
