// Any byte string as a saved picture whose recipe lumora-batch reads: never crashes, and a recipe
// read is never longer than the reader allows.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "codec/picture_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("lumora-fuzz-recipe-" + std::to_string(getpid()))).string();
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) std::abort();
  fwrite(data, 1, size, f);
  fclose(f);
  const std::string recipe = ReadPictureRecipe(path);
  if (recipe.size() > 65535 || (!recipe.empty() && !LastFileError().empty())) std::abort();
  return 0;
}
