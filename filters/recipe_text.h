// Numbers as a lumora-batch step writes them.
#pragma once

#include <cstdio>
#include <string>

// A float with 9 significant digits: read back, it is the very same float.
inline std::string RecipeFloat(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(v));
  return text;
}
