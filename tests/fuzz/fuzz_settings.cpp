// Any byte string as the settings file: never crashes, accepts only a valid preview size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int value = ParseSettings(std::string(reinterpret_cast<const char*>(data), size));
  if (value != -1 && (value < kMinPreviewSize || value > kMaxPreviewSize || size != 4)) std::abort();
  return 0;
}
