// Feeds arbitrary bytes to the picture loaders: they must refuse or decode, never crash, leak or
// read out of bounds. Seeds: tests/fuzz/corpus/fuzz_loaders/.
#include <cstddef>
#include <cstdint>

#include "codec/picture_files.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PixmapPtr p = LoadPixmapFromMemory(data, size);
  if (p) {
    // A decoded picture must be fully backed by its pixel array.
    volatile uint32_t sink = p->px.at(size_t(p->w) * size_t(p->h) - 1);
    (void)sink;
    if (p->w > 2 && p->h > 2) ScalePixmap(p, p->w / 2, p->h / 2);
  }
  return 0;
}
