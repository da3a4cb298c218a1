#include "filters/rotation_mirror_lanes.h"

#include "filters/degree_math.h"
#include "filters/lane_driver.h"

using namespace degree_math;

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

}  // namespace

SourcePos RotationMirrorSource(const RotationMirrorMapping& m, float x, float y) {
  SourcePos s;
  RotationMirrorSources(m, x, &y, 1, &s);
  return s;
}

// The entry points of the lanes, in one copy per processor kind.
LUMORA_VECTOR_CLONES void RotationMirrorSources(const RotationMirrorMapping& m, float x, const float* y, size_t count,
                                                SourcePos* out) {
  lane_driver::Points(x, y, count, out, [&](V4 px, V4 py, int lanes, const auto& store) __attribute__((always_inline)) {
    WedgeSources(m, PolarOf(m, px, py), lanes, store);
  });
}

// Rows cy + b and cy - b of a column have the same distance and opposite directions
// (ATan2(-b, a) = -ATan2(b, a) bit for bit), so those are worked out once per pair.
LUMORA_VECTOR_CLONES void RotationMirrorColumnSources(const RotationMirrorMapping& m, int x, int y0, int y1,
                                                      SourcePos* out) {
  lane_driver::MirroredColumn(m.centerY, m.maxY, x, y0, y1, out,
                              [&](V4 px, V4 py, int lanes, bool anyMirror, const auto& store, const auto& storeMirror)
                                  __attribute__((always_inline)) {
                                    const Polar p = PolarOf(m, px, py);
                                    WedgeSources(m, p, lanes, store);
                                    if (anyMirror) WedgeSources(m, {p.r, -p.t}, lanes, storeMirror);
                                  });
}
