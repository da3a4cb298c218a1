// Numbers in the lumora-batch steps that repeat a dialog's apply.
#pragma once

#include <cstdio>
#include <string>

// Nine significant digits: read back, the text gives the same float.
inline std::string RecipeNumber(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(v));
  return text;
}
