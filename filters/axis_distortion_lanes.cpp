#include "filters/axis_distortion_lanes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "filters/axis_distance_lanes.h"
#include "filters/degree_math.h"
#include "filters/lane_driver.h"

using namespace degree_math;

// Every step in double; distances and shifted positions rounded to float32 where they are held,
// f * d the float32 product. The sine rounds its argument to radians as the platform's does
// (degree_math.h). Four target points per call, one per lane.
namespace {
// a * SinDeg(f * d) for the distances d of the points from the axis of `frame`.
DEGREE_MATH_INLINE V4 Shift(const AxisWaveMapping& m, const AxisFrame& frame, V4 x, V4 y) {
  const V4 d = AsFloat(AxisDistanceLanes(frame, x, y));
  return m.a * PlatformSinDeg(AsFloat(m.f * d));
}

// The sources of the points (x, y) once their shifts w1 (and w2, two axes) are known, clamped
// into the picture after each shift; the casts truncate.
DEGREE_MATH_INLINE void ShiftedSources(const AxisWaveMapping& m, V4 x, V4 y, V4 w1, V4 w2, I4& sx, I4& sy) {
  V4 xs = ClampToPicture(x + w1 * m.n1x, m.maxX), ys = ClampToPicture(y + w1 * m.n1y, m.maxY);
  if (m.twoAxes) {
    xs = ClampToPicture(xs + w2 * m.n2x, m.maxX);
    ys = ClampToPicture(ys + w2 * m.n2y, m.maxY);
  }
  sx = __builtin_convertvector(xs, I4);
  sy = __builtin_convertvector(ys, I4);
}

// The shifts of the points (x, y).
DEGREE_MATH_INLINE void Shifts(const AxisWaveMapping& m, V4 x, V4 y, V4& w1, V4& w2) {
  w1 = Shift(m, m.first, x, y);
  w2 = m.twoAxes ? Shift(m, m.second, x, y) : V4{};
}

// The points (x, y[i]) for i < count, or (x[i], y) with kAlongRow.
template <bool kAlongRow>
DEGREE_MATH_INLINE void LineSources(const AxisWaveMapping& m, float fixed, const float* along, size_t count,
                                    SourcePos* out) {
  lane_driver::Points<kAlongRow>(fixed, along, count, out,
                                 [&](V4 x, V4 y, int lanes, const auto& store) __attribute__((always_inline)) {
                                   V4 w1, w2;
                                   Shifts(m, x, y, w1, w2);
                                   I4 sx, sy;
                                   ShiftedSources(m, x, y, w1, w2, sx, sy);
                                   for (int l = 0; l < lanes; ++l) store(l, SourcePos{int(sx[l]), int(sy[l])});
                                 });
}
}  // namespace

SourcePos AxisWaveSource(const AxisWaveMapping& m, float x, float y) {
  SourcePos s;
  AxisWaveSources(m, x, &y, 1, &s);
  return s;
}

// The entry points of the lanes, in one copy per processor kind.
LUMORA_VECTOR_CLONES void AxisWaveSources(const AxisWaveMapping& m, float x, const float* y, size_t count,
                                          SourcePos* out) {
  LineSources<false>(m, x, y, count, out);
}

// Row y and, with a mirror row, the row 2 * cy - y. A point and its mirror image through the
// centre (cx, cy) lie at the same distances from both axes, bit for bit (every difference from
// the centre only changes its sign, and so do t and the foot point's offsets), so they share
// their shifts. Mirror points outside the picture are left out; the mirror row's columns that no
// point of row y mirrors to are worked out on their own.
LUMORA_VECTOR_CLONES void AxisWaveRowSources(const AxisWaveMapping& m, int y, SourcePos* out, SourcePos* mirror) {
  const int w = m.maxX + 1;
  thread_local std::vector<float> xs;
  if (xs.size() != size_t(w)) {
    xs.resize(size_t(w));
    for (int x = 0; x < w; ++x) xs[size_t(x)] = float(x);
  }
  const int64_t cx = int64_t(m.first.centerX), cy = int64_t(m.first.centerY);
  const V4 py = Splat(double(y)), mirrorY = Splat(double(2 * cy - y));
  for (int x = 0; x < w; x += 4) {
    const int lanes = w - x < 4 ? w - x : 4;
    const V4 px = Lanes(xs.data() + x, size_t(lanes));
    V4 w1, w2;
    Shifts(m, px, py, w1, w2);
    I4 sx, sy;
    ShiftedSources(m, px, py, w1, w2, sx, sy);
    for (int l = 0; l < lanes; ++l) out[x + l] = {int(sx[l]), int(sy[l])};
    if (!mirror) continue;
    ShiftedSources(m, double(2 * cx) - px, mirrorY, w1, w2, sx, sy);
    for (int l = 0; l < lanes; ++l) {
      const int64_t mx = 2 * cx - (x + l);
      if (mx >= 0 && mx < w) mirror[mx] = {int(sx[l]), int(sy[l])};
    }
  }
  if (!mirror) return;
  // Columns of the mirror row below 2 * cx - MaxX and above 2 * cx.
  const float mirrorRow = float(2 * cy - y);
  const int64_t low = std::clamp<int64_t>(2 * cx - m.maxX, 0, w), high = std::clamp<int64_t>(2 * cx + 1, 0, w);
  LineSources<true>(m, mirrorRow, xs.data(), size_t(low), mirror);
  LineSources<true>(m, mirrorRow, xs.data() + high, size_t(w - high), mirror + high);
}
