// Text from a command line, a recipe or a file name, as a message quotes it.
#pragma once

#include <cstddef>
#include <string>

// In single quotes, control characters and bytes that are no UTF-8 written as \n, \t or \xNN, so
// that nothing reaches the terminal as a command. Shown also cuts it after kShownBytes.
inline constexpr size_t kShownBytes = 60;
std::string Shown(const std::string& text);
std::string ShownPath(const std::string& text);
