// Numbers of a lumora-batch step as the dialogs write them.
#pragma once

#include <cstdio>
#include <string>

// A float32 with 9 significant digits: it reads back to the very same float.
inline std::string RecipeFloat(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(v));
  return text;
}
