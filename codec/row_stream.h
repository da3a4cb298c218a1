// Pictures filtered as they are decoded, JPEG in and JPEG out: decoding runs on a thread of its
// own while the filter and the encoder work on the rows that are there, on all cores.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/platform.h"

enum class RowStreamStatus {
  kDone,
  kNotStreamable,  // not a JPEG file that LoadPixmap would read; nothing written
  kReadError,      // the picture broke off or is damaged; no output left behind
  kWriteError,     // the output could not be written; no output left behind
};

// Changes one row in place: row[x], x < w, is the ARGB of picture pixel (x, y) (alpha 255).
using RowTransform = std::function<void(int y, uint32_t* row, int w)>;

// For filters whose result at (x, y) depends only on the position and the colour there; the
// whole picture is never held in memory. JPEG in, JPEG out at `quality`. begin(w, h) is called
// once the size is known and returns the transform (an empty one: kNotStreamable). The file equals, byte for byte, what LoadPixmap, the
// transform over every row and SavePixmapAsJPEG(quality, recipe, metadata) give, the input's
// metadata kept unless !keepMetadata; `recipe` is read after begin has run, so begin may fill it
// in. A picture that must be turned to stand upright (EXIF orientation) is kNotStreamable.
RowStreamStatus TransformJpegRows(const std::string& input, const std::string& output, int quality,
                                  const std::function<RowTransform(int w, int h)>& begin,
                                  const std::string& recipe = {}, bool keepMetadata = true);

// A filter whose output row y reads the picture only up to some row below it: lastRow(y) is the
// last picture row it reads, and row(y, picture, out) writes output row y (w words) from the
// picture decoded so far, whose rows 0..lastRow(y) are complete.
struct RowWindow {
  std::function<int(int y)> lastRow;
  std::function<void(int y, const Pixmap& picture, uint32_t* out)> row;
};

// As TransformJpegRows for such a filter: the picture is decoded into memory on one thread while
// the caller's works out each output row as soon as its rows are there and encodes it. The file
// equals what LoadPixmap, the rows and SavePixmapAsJPEG(quality, recipe) give.
RowStreamStatus TransformJpegWindow(const std::string& input, const std::string& output, int quality,
                                    const std::function<RowWindow(int w, int h)>& begin,
                                    const std::string& recipe = {}, bool keepMetadata = true);

// The sources of a filter whose every output pixel is one picture pixel found from its position
// alone (a distortion): rows(x, y0, y1, at) writes at[y] = sy * w + sx, (sx, sy) being the picture
// pixel that output pixel (x, y) shows, for the rows y0..y1-1 of output column x and for their
// mirror rows 2 * mirrorRow - y inside the picture (none for a mirrorRow outside it), which many
// distortions work out together with them.
struct MappedSources {
  std::function<void(int x, int y0, int y1, uint32_t* at)> rows;
  int mirrorRow = -1;
  // Instead of `rows`, for filters that work along rows: row(y, at, mirror) writes at[x] for
  // every x of output row y and, when mirror is not null, mirror[x] for row 2 * mirrorRow - y.
  std::function<void(int y, uint32_t* at, uint32_t* mirror)> row = {};
};

// The mirror rows 2 * mirrorRow - y of the rows y0..y1-1 that lie in a picture h rows high, as
// the range [first, end) (empty when there are none).
inline std::pair<int, int> MirrorRowsOf(int mirrorRow, int y0, int y1, int h) {
  const int64_t c = mirrorRow;
  return {int(std::clamp<int64_t>(2 * c - (y1 - 1), 0, h)), int(std::clamp<int64_t>(2 * c - y0 + 1, 0, h))};
}

// As TransformJpegRows for such a filter: the sources are worked out on all cores while the
// picture is decoded, and each strip of the output is read and encoded as soon as its sources
// are known and its source rows decoded. begin(w, h) gives the sources (neither rows nor row:
// kNotStreamable). The file equals what LoadPixmap, the filter and SavePixmapAsJPEG(quality,
// recipe) give.
RowStreamStatus TransformJpegMapped(const std::string& input, const std::string& output, int quality,
                                    const std::function<MappedSources(int w, int h)>& begin,
                                    const std::string& recipe = {}, bool keepMetadata = true);
