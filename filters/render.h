// The full-size render: every picture position (x, y) through a filter's pixel function into a
// new 32-bit result pixmap and new channel planes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "filters/parallel.h"
#include "filters/planes.h"
#include "platform/platform.h"

enum class ReplacedPlanes {
  kAll,     // the pixel's four bytes go to new A, R, G, B planes
  kColour,  // new R, G, B planes; the alpha plane is kept (RenderOutput::planes.a stays empty)
  kNone,    // no planes at all, only the pixmap (lumora-batch)
};

struct RenderOptions {
  ReplacedPlanes planes = ReplacedPlanes::kAll;
  // 0: one worker per hardware thread. 1: the one-thread order, x = 0..MaxX outer, y inner, for
  // pixel functions whose result depends on the order of calls (random draws).
  int threads = 0;
  // Runs on the calling thread once per column x, in increasing x, after column x is complete.
  std::function<void(int x)> columnDone;
};

struct RenderOutput {
  PixmapPtr pixmap;  // kARGB32, (maxX + 1) x (maxY + 1); nullptr when that size is not allowed
  Planes planes;
};

// Progress step after column x of a render over columns 0..maxX: (x + 1) * 20 / maxX. A picture
// one pixel wide (maxX = 0) reports the full 20 at once.
inline int ProgressStep(int x, int maxX) { return maxX <= 0 ? 20 : (x + 1) * 20 / maxX; }

namespace render_detail {
// Columns done so far by the workers, reported in order to the calling thread.
class ColumnTracker {
 public:
  explicit ColumnTracker(int columns) : done_(size_t(columns), 0) {}
  void MarkDone(int begin, int end) {
    {
      std::lock_guard<std::mutex> lock(m_);
      for (int x = begin; x < end; ++x) done_[size_t(x)] = 1;
    }
    cv_.notify_one();
  }
  // Calls report(x) for every column in order, waiting for each to be done.
  template <class Report>
  void ReportInOrder(Report&& report) {
    for (int x = 0; x < int(done_.size());) {
      int ready = x;
      {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return done_[size_t(x)] != 0; });
        while (ready < int(done_.size()) && done_[size_t(ready)]) ++ready;
      }
      for (; x < ready; ++x) report(x);
    }
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<char> done_;
};
}  // namespace render_detail

// pixel(x, y) gives the ARGB of the result at integer (x, y); its bytes also go to the new planes
// at [x, y]. With threads != 1 it must be a pure function: the result is then bit-identical to
// the one-thread order, whatever the number of workers.
template <class PixelFn>
RenderOutput RenderFull(int maxX, int maxY, PixelFn&& pixel, const RenderOptions& options = {}) {
  RenderOutput out;
  out.pixmap = NewPixmap(maxX + 1, maxY + 1, kARGB32);
  if (!out.pixmap) return out;
  const int w = maxX + 1, h = maxY + 1;
  const bool colourPlanes = options.planes != ReplacedPlanes::kNone;
  const bool alphaPlane = options.planes == ReplacedPlanes::kAll;
  if (colourPlanes) {
    Planes& p = out.planes;
    p.maxX = maxX;
    p.maxY = maxY;
    const size_t n = size_t(w) * size_t(h);
    if (alphaPlane) p.a.assign(n, 0);
    p.r.assign(n, 0);
    p.g.assign(n, 0);
    p.b.assign(n, 0);
  }
  uint32_t* px = out.pixmap->px.data();
  Planes& planes = out.planes;
  auto store = [&](int x, int y, uint32_t argb) {
    px[size_t(y) * size_t(w) + size_t(x)] = argb;
    if (!colourPlanes) return;
    const size_t i = size_t(x) * size_t(h) + size_t(y);
    if (alphaPlane) planes.a[i] = uint8_t(argb >> 24);
    planes.r[i] = uint8_t(argb >> 16);
    planes.g[i] = uint8_t(argb >> 8);
    planes.b[i] = uint8_t(argb);
  };

  if (options.threads == 1) {
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) store(x, y, pixel(x, y));
      if (options.columnDone) options.columnDone(x);
    }
    return out;
  }

  // Bands of columns walked row by row: the row-major pixmap then gets whole cache lines and the
  // column-major planes one sequential stream per column.
  constexpr int kBand = 16;
  render_detail::ColumnTracker tracker(w);
  const int workers = WorkerCount(options.threads);
  std::thread pool([&] {
    ForEachChunk(w, kBand, workers, [&](int x0, int x1) {
      for (int y = 0; y < h; ++y)
        for (int x = x0; x < x1; ++x) store(x, y, pixel(x, y));
      tracker.MarkDone(x0, x1);
    });
  });
  // The calling thread only reports progress, so a caller that waits for the screen there
  // does not hold up the workers.
  try {
    tracker.ReportInOrder([&](int x) {
      if (options.columnDone) options.columnDone(x);
    });
  } catch (...) {
    pool.join();
    throw;
  }
  pool.join();
  return out;
}
