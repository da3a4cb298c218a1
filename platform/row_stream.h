// Pictures filtered row by row as they are decoded: for filters whose result at (x, y) depends
// only on the position and the colour there. Decoding and encoding run side by side on two
// threads, and the whole picture is never held in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class RowStreamStatus {
  kDone,
  kNotStreamable,  // not a JPEG file that LoadPixmap would read; nothing written
  kReadError,      // the picture broke off or is damaged; no output left behind
  kWriteError,     // the output could not be written; no output left behind
};

// Changes one row in place: row[x], x < w, is the ARGB of picture pixel (x, y) (alpha 255).
using RowTransform = std::function<void(int y, uint32_t* row, int w)>;

// JPEG in, JPEG out at `quality`. begin(w, h) is called once the size is known and returns the
// transform (an empty one: kNotStreamable). The file equals, byte for byte, what LoadPixmap, the
// transform over every row and SavePixmapAsJPEG(quality, recipe) give; `recipe` is read after
// begin has run, so begin may fill it in.
RowStreamStatus TransformJpegRows(const std::string& input, const std::string& output, int quality,
                                  const std::function<RowTransform(int w, int h)>& begin,
                                  const std::string& recipe = {});
