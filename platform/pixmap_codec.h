// Internal to the platform layer: decoders and encoders behind LoadPixmap and SavePixmapAs*.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// True when a w x h picture is within kMaxPixmapSide and kMaxPixmapPixels.
bool PixmapSizeAllowed(int64_t w, int64_t h);

PixmapPtr LoadPixmapFromFile(const std::string& path);
