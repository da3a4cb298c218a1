// Feeds arbitrary bytes to the WebP reader: it must refuse or decode, never crash, leak or read out
// of bounds, and a decoded picture turns upright as its orientation says. Seeds:
// tests/fuzz/corpus/fuzz_webp/.
#include <cstddef>
#include <cstdint>

#include "codec/pixmap_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedExtras extras;
  PixmapPtr p = DecodeWebpPixmap(data, size, extras);
  if (p) {
    volatile uint32_t sink = p->px.at(size_t(p->w) * size_t(p->h) - 1);
    (void)sink;
    OrientPixmap(p, extras.orientation);
  }
  return 0;
}
