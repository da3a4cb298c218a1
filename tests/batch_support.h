// What the tests share around lumora-batch: running it in the test's own process with its output
// and messages kept, and counting the pixels two pictures differ in.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/batch_cli.h"

struct BatchRun {
  int status = 0;
  std::string out, err;
};

// lumora-batch with these arguments (without the program name).
inline BatchRun RunBatchCommand(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  BatchRun run;
  run.status = RunBatch(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The pixels in which a and b differ (alpha included); -1 when either is missing or their sizes
// differ.
inline int DifferentPixels(const PixmapPtr& a, const PixmapPtr& b) {
  if (!a || !b || PixmapW(a) != PixmapW(b) || PixmapH(a) != PixmapH(b)) return -1;
  int n = 0;
  for (int y = 0; y < PixmapH(a); ++y)
    for (int x = 0; x < PixmapW(a); ++x) n += ReadPixel(a, x, y) != ReadPixel(b, x, y);
  return n;
}
