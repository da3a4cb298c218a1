// A picture packed losslessly in memory, for history results that are not on screen: rows in
// bands, each band split into its alpha, green, red-minus-green and blue-minus-green bytes,
// each byte stored as its difference from the pixel to its left, then compressed with zstd.
// Photos keep a third to a half of their size; unpacking gives back every word as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

// The bands lie one after the other in one block: one allocation per picture instead of
// hundreds, given back to the system as a whole when the result leaves the history.
struct PackedPicture {
  int w = 0, h = 0;
  PixmapFormat format = kARGB32;
  std::vector<uint8_t> bytes;
  std::vector<size_t> ends;  // band i (kPackedBandRows rows, the last one fewer) ends at ends[i]

  size_t Bytes() const { return bytes.size(); }
};

inline constexpr int kPackedBandRows = 32;

// nullptr when the picture is empty or memory for packing runs out. `workers` threads share
// the bands (0: one per hardware thread).
std::shared_ptr<const PackedPicture> PackPicture(const Pixmap& picture, int workers = 0);
// nullptr when memory runs out or a band does not unpack to its size (a damaged band). A
// picture `into` of as many pixels, which nobody else holds, is written over instead of taking
// fresh memory: faulting in a photo's worth of new pages can cost more than the unpacking.
PixmapPtr UnpackPicture(const PackedPicture& packed, int workers = 0, PixmapPtr into = nullptr);
