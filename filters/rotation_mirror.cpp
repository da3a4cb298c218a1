#include "filters/rotation_mirror.h"

#include <cstdint>

#include "filters/degree_math.h"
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
DEGREE_MATH_INLINE void WedgeSources(const RotationMirrorMapping& m, const Polar& p, SourcePos* out, int count) {
  const V4 phi = AsFloat(double(m.wedgeAngle) + FmodWhole(double(m.turned) + p.t, double(m.wedgeWidth)));
  V4 sinPhi, cosPhi;
  SinCosDeg(phi, sinPhi, cosPhi);
  const I4 xs = __builtin_convertvector(ClampToPicture(double(m.centerX) + p.r * cosPhi, m.maxX), I4);
  const I4 ys = __builtin_convertvector(ClampToPicture(double(m.centerY) + p.r * sinPhi, m.maxY), I4);
  for (int i = 0; i < count; ++i) out[i] = {int(xs[i]), int(ys[i])};
}

LUMORA_VECTOR_CLONES void SourcesOf(const RotationMirrorMapping& m, float x, const float* y, size_t count,
                                    SourcePos* out) {
  for (size_t i = 0; i < count; i += 4) {
    const size_t lanes = count - i < 4 ? count - i : 4;
    WedgeSources(m, PolarOf(m, Splat(x), Lanes(y + i, lanes)), out + i, int(lanes));
  }
}

// Rows cy + b and cy - b of a column have the same distance and opposite directions
// (ATan2(-b, a) = -ATan2(b, a) bit for bit), so those are worked out once per pair.
LUMORA_VECTOR_CLONES void ColumnSourcesOf(const RotationMirrorMapping& m, int x, SourcePos* out) {
  const int h = m.maxY + 1;
  const int64_t cy = m.centerY;
  thread_local std::vector<int> own;
  own.clear();
  for (int y = 0; y < h; ++y)
    if (!(y < cy && 2 * cy - y <= m.maxY)) own.push_back(y);
  thread_local std::vector<double> r, t;
  r.resize(size_t(h));
  t.resize(size_t(h));
  for (size_t i = 0; i < own.size(); i += 4) {
    const size_t lanes = own.size() - i < 4 ? own.size() - i : 4;
    const Polar p = PolarOf(m, Splat(double(x)), Lanes(own.data() + i, lanes));
    for (size_t l = 0; l < lanes; ++l) {
      const int y = own[i + l];
      const int64_t mirror = 2 * cy - y;
      r[size_t(y)] = p.r[l];
      t[size_t(y)] = p.t[l];
      if (y > cy && mirror >= 0) {
        r[size_t(mirror)] = p.r[l];
        t[size_t(mirror)] = -p.t[l];
      }
    }
  }
  for (int y = 0; y < h; y += 4) {
    const size_t lanes = h - y < 4 ? size_t(h - y) : 4;
    WedgeSources(m, {Lanes(r.data() + y, lanes), Lanes(t.data() + y, lanes)}, out + y, int(lanes));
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

void RotationMirrorColumnSources(const RotationMirrorMapping& m, int x, SourcePos* out) {
  ColumnSourcesOf(m, x, out);
}
