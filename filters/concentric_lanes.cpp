#include "filters/concentric_lanes.h"

#include "filters/degree_math.h"
#include "filters/lane_driver.h"

using namespace degree_math;

// Every step in double; r, theta, F * r, xs and ys rounded to float32 where they are held. The
// degree functions round their argument to radians as the platform's do (degree_math.h). Four
// target points per call, one per lane.
namespace {
DEGREE_MATH_INLINE I4 Truncated(V4 v) { return __builtin_convertvector(v, I4); }

// Distance rho of the source from the centre, and the direction of the target point.
struct Ray {
  V4 rho, sinTheta, cosTheta;
};

DEGREE_MATH_INLINE Ray RayOf(const ConcentricMapping& m, V4 x, V4 y) {
  const V4 dx = x - double(m.centerX), dy = y - double(m.centerY);
  const V4 r = AsFloat(Sqrt(dx * dx + dy * dy));
  const V4 theta = AsFloat(ATan2Deg(dy, dx));
  const V4 fr = AsFloat(m.f * r);  // the float32 product F * r
  V4 wave;
  if (m.wave == ConcentricWave::kTangent) {
    V4 sine, cosine;
    PlatformSinCosDeg(fr, sine, cosine);
    wave = sine / cosine;
  } else {
    wave = PlatformSinOrCosDeg(m.wave == ConcentricWave::kCosine, fr);
  }
  Ray ray;
  ray.rho = r + m.a * wave;
  PlatformSinCosDeg(theta, ray.sinTheta, ray.cosTheta);
  return ray;
}

// The sources of the points, clamped into the picture; the casts truncate.
DEGREE_MATH_INLINE void RaySources(const ConcentricMapping& m, const Ray& ray, int lanes, const auto& store) {
  const I4 xs = Truncated(ClampToPicture(double(m.centerX) + ray.cosTheta * ray.rho, m.maxX));
  const I4 ys = Truncated(ClampToPicture(double(m.centerY) + ray.sinTheta * ray.rho, m.maxY));
  for (int l = 0; l < lanes; ++l) store(l, SourcePos{int(xs[l]), int(ys[l])});
}
}  // namespace

SourcePos ConcentricSource(const ConcentricMapping& m, float x, float y) {
  SourcePos s;
  ConcentricSources(m, x, &y, 1, &s);
  return s;
}

// The entry points of the lanes, in one copy per processor kind.
LUMORA_VECTOR_CLONES void ConcentricSources(const ConcentricMapping& m, float x, const float* y, size_t count,
                                            SourcePos* out) {
  lane_driver::Points(x, y, count, out, [&](V4 px, V4 py, int lanes, const auto& store) __attribute__((always_inline)) {
    RaySources(m, RayOf(m, px, py), lanes, store);
  });
}

// Rows cy + b and cy - b of a column have the same distance and wave, and directions theta and
// -theta (the arc tangent is odd in y, the sine odd and the cosine even, bit for bit): the same
// source column, and rows cy + s * rho and cy - s * rho.
LUMORA_VECTOR_CLONES void ConcentricColumnSources(const ConcentricMapping& m, int x, int y0, int y1, SourcePos* out) {
  lane_driver::MirroredColumn(
      m.centerY, m.maxY, x, y0, y1, out,
      [&](V4 px, V4 py, int lanes, bool anyMirror, const auto& store, const auto& storeMirror)
          __attribute__((always_inline)) {
            const Ray ray = RayOf(m, px, py);
            const V4 sr = ray.sinTheta * ray.rho;
            const I4 xs = Truncated(ClampToPicture(double(m.centerX) + ray.cosTheta * ray.rho, m.maxX));
            const I4 ys = Truncated(ClampToPicture(double(m.centerY) + sr, m.maxY));
            for (int l = 0; l < lanes; ++l) store(l, SourcePos{int(xs[l]), int(ys[l])});
            if (!anyMirror) return;
            const I4 mirrorYs = Truncated(ClampToPicture(double(m.centerY) + -sr, m.maxY));
            for (int l = 0; l < lanes; ++l) storeMirror(l, SourcePos{int(xs[l]), int(mirrorYs[l])});
          });
}
