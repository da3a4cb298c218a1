/*
 * Sends each point or column to the swirl lanes of its own side of the dividing column. The
 * identity mapping is handled here, without the lanes.
 */
#include "filters/double_swirl_lanes.h"

#include <cstdint>

#include "filters/lane_driver.h"
#include "filters/swirl_lanes.h"

SourcePos DoubleSwirlSource(const DoubleSwirlMapping& m, float x, float y) {
  if (m.identity) return DoubleSwirlItself(m, x, y);
  return SwirlSource(DoubleSwirlSideOf(m, x), x, y);
}

void DoubleSwirlSources(const DoubleSwirlMapping& m, float x, const float* y, size_t count, SourcePos* out) {
  if (m.identity) {
    for (size_t i = 0; i < count; ++i) out[i] = DoubleSwirlItself(m, x, y[i]);
    return;
  }
  SwirlSources(DoubleSwirlSideOf(m, x), x, y, count, out);
}

void DoubleSwirlColumnSources(const DoubleSwirlMapping& m, int x, int y0, int y1, SourcePos* out) {
  if (m.identity) {
    const int64_t cy = m.left.centerY;
    lane_driver::MirroredColumn(cy, m.maxY, x, y0, y1, out,
                                [&](auto, auto rows, int lanes, bool, const auto& store, const auto& storeMirror) {
                                  for (int l = 0; l < lanes; ++l) {
                                    store(l, SourcePos{x, int(rows[l])});
                                    storeMirror(l, SourcePos{x, int(2 * cy - int64_t(rows[l]))});
                                  }
                                });
    return;
  }
  // A column lies wholly on one side, so that side's lanes serve every row of it.
  SwirlColumnSources(DoubleSwirlSideOf(m, float(x)), x, y0, y1, out);
}
