#include "filters/rotation_mirror.h"

#include <cstdint>

#include "filters/degree_math.h"
#include "filters/mirrored_rows.h"
#include "platform/platform.h"

using namespace degree_math;

RotationMirrorParams RotationMirrorStart(int maxX, int maxY) { return {maxX / 2, maxY / 2, 30.0f, 40}; }

int WedgeWidthFromSlider(float v) {
  const int i = TruncToInt((1.0 - v) * 21);
  return kWedgeWidths[size_t(i < 0 ? 0 : i > 21 ? 21 : i)];
}

RotationMirrorMapping MakeRotationMirrorMapping(const RotationMirrorParams& p, int maxX, int maxY) {
  return {p.centerX, p.centerY, maxX, maxY, p.wedgeAngle, 720 - p.wedgeAngle, p.wedgeWidth};
}

// The differences from the centre are float32 (an integer minus a float position), their squares
// double; the direction and the wedge arithmetic double, phi, r and the source held as float32.
// Four target points per call, one per lane.
namespace {
// Distance and direction towards the centre: r = |centre - point|, t = ATan2(dy, dx).
struct Polar {
  V4 r, t;
};

DEGREE_MATH_INLINE Polar PolarOf(const RotationMirrorMapping& m, V4 x, V4 y) {
  const V4 dx = AsFloat(double(m.centerX) - x), dy = AsFloat(double(m.centerY) - y);
  return {AsFloat(Sqrt(dx * dx + dy * dy)), ATan2Deg(dy, dx)};
}

// The direction reduced into the wedge, phi = WedgeAngle + fmod(720 - WedgeAngle + t, width),
// and the point at distance r in that direction, clamped into the picture; the casts truncate.
// store(i, source) for the lanes i < count.
template <class Store>
DEGREE_MATH_INLINE void WedgeSources(const RotationMirrorMapping& m, const Polar& p, int count, const Store& store) {
  const V4 phi = AsFloat(double(m.wedgeAngle) + FmodWhole(double(m.turned) + p.t, double(m.wedgeWidth)));
  V4 sinPhi, cosPhi;
  SinCosDeg(phi, sinPhi, cosPhi);
  const I4 xs = __builtin_convertvector(ClampToPicture(double(m.centerX) + p.r * cosPhi, m.maxX), I4);
  const I4 ys = __builtin_convertvector(ClampToPicture(double(m.centerY) + p.r * sinPhi, m.maxY), I4);
  for (int i = 0; i < count; ++i) store(i, SourcePos{int(xs[i]), int(ys[i])});
}

LUMORA_VECTOR_CLONES void SourcesOf(const RotationMirrorMapping& m, float x, const float* y, size_t count,
                                    SourcePos* out) {
  for (size_t i = 0; i < count; i += 4) {
    const size_t lanes = count - i < 4 ? count - i : 4;
    WedgeSources(m, PolarOf(m, Splat(x), Lanes(y + i, lanes)), int(lanes),
                 [&](int l, SourcePos s) { out[i + size_t(l)] = s; });
  }
}

// Rows cy + b and cy - b of a column have the same distance and opposite directions
// (ATan2(-b, a) = -ATan2(b, a) bit for bit), so those are worked out once per pair.
LUMORA_VECTOR_CLONES void ColumnSourcesOf(const RotationMirrorMapping& m, int x, int y0, int y1, SourcePos* out) {
  thread_local MirroredRows pairs;
  pairs.Of(m.centerY, m.maxY, y0, y1);
  const size_t n = pairs.rows.size();
  for (size_t i = 0; i < n; i += 4) {
    const int lanes = n - i < 4 ? int(n - i) : 4;
    const int* rows = pairs.rows.data() + i;
    const int* mirrors = pairs.mirrors.data() + i;
    const Polar p = PolarOf(m, Splat(double(x)), Lanes(rows, size_t(lanes)));
    WedgeSources(m, p, lanes, [&](int l, SourcePos s) { out[rows[l]] = s; });
    if (!pairs.AnyMirror(i, lanes)) continue;
    WedgeSources(m, {p.r, -p.t}, lanes, [&](int l, SourcePos s) {
      if (mirrors[l] >= 0) out[mirrors[l]] = s;
    });
  }
}
}  // namespace

SourcePos RotationMirrorSource(const RotationMirrorMapping& m, float x, float y) {
  SourcePos s;
  SourcesOf(m, x, &y, 1, &s);
  return s;
}

void RotationMirrorSources(const RotationMirrorMapping& m, float x, const float* y, size_t count, SourcePos* out) {
  SourcesOf(m, x, y, count, out);
}

void RotationMirrorColumnSources(const RotationMirrorMapping& m, int x, int y0, int y1, SourcePos* out) {
  ColumnSourcesOf(m, x, y0, y1, out);
}
