// Internal to the platform layer: a JPEG encoded in horizontal strips on several threads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace jpeg_common {
struct JpegHeader;
}

// A w x h picture encoded as a JPEG at `quality` in strips of kRows rows, on any threads and in any
// order, then written after the header's segments: byte for byte what libjpeg's own
// encoder gives with Huffman tables fitted to the picture.
//
// libjpeg does the colour conversion, the DCT and the symbol counts for its fitted tables in one
// pass over the rows, and the Huffman coding in a second. Here every strip goes through a
// compressor of its own that keeps its quantised blocks and counts their symbols instead of
// coding them; only the coding of all blocks with the tables the counts give is serial, about a
// quarter of the work.
class JpegStrips {
 public:
  // Whole rows of MCUs (16 picture rows for 4:2:0 colour), so that a strip's blocks are the
  // picture's blocks.
  static constexpr int kRows = 128;

  JpegStrips(int w, int h, int quality);
  ~JpegStrips();
  JpegStrips(const JpegStrips&) = delete;
  JpegStrips& operator=(const JpegStrips&) = delete;
  int Count() const;
  // Strip s from `rows`: picture rows s * kRows on to the strip's end, w host-order XRGB words
  // each, one after the other. False when out of memory. Each strip once.
  bool Encode(int s, const uint32_t* rows);
  // Once every strip is encoded. Errors: false, with the reason set (SetFileError).
  bool Write(FILE* f, const jpeg_common::JpegHeader& header);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A whole picture through JpegStrips on `workers` threads: rows(y0, y1) gives picture rows
// y0..y1-1 as host-order XRGB words, w to a row, one row after the other, once for each strip, in
// no fixed order. Errors: false, with the reason set (SetFileError).
bool EncodeJpegInStrips(FILE* f, int w, int h, int quality, const jpeg_common::JpegHeader& header, int workers,
                        const std::function<const uint32_t*(int y0, int y1)>& rows);
