#include "filters/axis_distortion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "filters/axis_lanes.h"
#include "filters/degree_math.h"
#include "platform/platform.h"

using namespace degree_math;

int AxisAmplitudeUnit(int maxX, int maxY) {
  const double cx = maxX / 2, cy = maxY / 2;
  return TruncToInt(std::sqrt(cx * cx + cy * cy) / 3.0);
}

float AxisAmplitude(int u, float v3) { return (-u) / 2 + v3 * u; }
float AxisFrequency(float v4) { return float(double(v4) * v4 * v4 * 10.0); }
float AxisAngle(float v5) { return float(v5 * 360.0); }

namespace {
AxisWaveParams StartOf(int maxX, int maxY, const float (&sliders)[3]) {
  const int u = AxisAmplitudeUnit(maxX, maxY);
  return {maxX / 2, maxY / 2, AxisAmplitude(u, sliders[0]), AxisFrequency(sliders[1]), AxisAngle(sliders[2])};
}
}  // namespace

AxisWaveParams AxisDistortionStart(int maxX, int maxY) { return StartOf(maxX, maxY, kAxisSliderStart); }
AxisWaveParams TwoAxesDistortionStart(int maxX, int maxY) { return StartOf(maxX, maxY, kTwoAxesSliderStart); }

AxisWaveMapping MakeAxisDistortionMapping(const AxisWaveParams& p, int maxX, int maxY) {
  AxisWaveMapping m;
  m.maxX = maxX;
  m.maxY = maxY;
  m.a = p.amplitude;
  m.f = p.frequency;
  m.first = MakeAxisFrame(p.centerX, p.centerY, p.angle);
  m.n1x = float(CosDeg(p.angle + 90.0));
  m.n1y = float(SinDeg(p.angle + 90.0));
  return m;
}

AxisWaveMapping MakeTwoAxesDistortionMapping(const AxisWaveParams& p, int maxX, int maxY) {
  AxisWaveMapping m = MakeAxisDistortionMapping(p, maxX, maxY);
  m.twoAxes = true;
  m.second = MakeAxisFrame(p.centerX, p.centerY, float(p.angle + 90.0));
  m.n2x = float(CosDeg(p.angle));
  m.n2y = float(SinDeg(p.angle));
  return m;
}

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
  for (size_t i = 0; i < count; i += 4) {
    const size_t lanes = count - i < 4 ? count - i : 4;
    const V4 x = kAlongRow ? Lanes(along + i, lanes) : Splat(fixed);
    const V4 y = kAlongRow ? Splat(fixed) : Lanes(along + i, lanes);
    V4 w1, w2;
    Shifts(m, x, y, w1, w2);
    I4 sx, sy;
    ShiftedSources(m, x, y, w1, w2, sx, sy);
    for (size_t l = 0; l < lanes; ++l) out[i + l] = {int(sx[l]), int(sy[l])};
  }
}

LUMORA_VECTOR_CLONES void SourcesOf(const AxisWaveMapping& m, float x, const float* y, size_t count,
                                    SourcePos* out) {
  LineSources<false>(m, x, y, count, out);
}

// Row y and, with a mirror row, the row 2 * cy - y. A point and its mirror image through the
// centre (cx, cy) lie at the same distances from both axes, bit for bit (every difference from
// the centre only changes its sign, and so do t and the foot point's offsets), so they share
// their shifts. Mirror points outside the picture are left out; the mirror row's columns that no
// point of row y mirrors to are worked out on their own.
LUMORA_VECTOR_CLONES void RowSourcesOf(const AxisWaveMapping& m, int y, SourcePos* out, SourcePos* mirror) {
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
}  // namespace

SourcePos AxisWaveSource(const AxisWaveMapping& m, float x, float y) {
  SourcePos s;
  SourcesOf(m, x, &y, 1, &s);
  return s;
}

void AxisWaveSources(const AxisWaveMapping& m, float x, const float* y, size_t count, SourcePos* out) {
  SourcesOf(m, x, y, count, out);
}

void AxisWaveRowSources(const AxisWaveMapping& m, int y, SourcePos* out, SourcePos* mirror) {
  RowSourcesOf(m, y, out, mirror);
}
