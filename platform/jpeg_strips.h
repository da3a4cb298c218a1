// Internal to the platform layer: a JPEG encoded in horizontal strips on several threads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// Writes a w x h picture as a JPEG at `quality`, with the comment (if not empty) first, byte for
// byte what libjpeg's own encoder gives with Huffman tables fitted to the picture. rows(y0, y1)
// gives picture rows y0..y1-1 as host-order XRGB words, w to a row, one row after the other; it
// is called once for each strip, on `workers` threads at once, in no fixed order.
//
// libjpeg does the colour conversion, the DCT and the symbol counts for its fitted tables in one
// pass over the rows, and the Huffman coding in a second. Here every strip goes through a
// compressor of its own that keeps its quantised blocks and counts their symbols instead of
// coding them; only the coding of all blocks with the tables the counts give is serial, about a
// quarter of the work. Errors: false, with the reason set (SetFileError).
bool EncodeJpegInStrips(FILE* f, int w, int h, int quality, const std::string& comment, int workers,
                        const std::function<const uint32_t*(int y0, int y1)>& rows);
