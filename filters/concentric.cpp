#include "filters/concentric.h"

#include <algorithm>
#include <cmath>

#include "filters/degree_math.h"
#include "filters/mirrored_rows.h"
#include "platform/platform.h"

using namespace degree_math;

int ConcentricRingUnit(int maxX, int maxY) {
  const double cx = maxX / 2, cy = maxY / 2;
  return TruncToInt(std::sqrt(cx * cx + cy * cy) / 8.0);
}

float ConcentricFrequencySliderStart(int q) {
  if (q == 0) return 1.0f;  // a half diagonal below 8 pixels: the quotient would be infinite
  return float(std::max(0.1, std::min(1.0, 8.485281 / q)));
}

float ConcentricAmplitude(ConcentricWave wave, int q, float v3) {
  if (wave == ConcentricWave::kTangent) return float(q / 4 + v3 * q * 2.0);
  return v3 * q;
}

float ConcentricFrequency(ConcentricWave wave, float v4) {
  if (wave == ConcentricWave::kTangent) return float(v4 * 8.0);
  return float(double(v4) * v4 * 40.0);
}

ConcentricParams ConcentricStart(int maxX, int maxY, ConcentricWave wave) {
  const int q = ConcentricRingUnit(maxX, maxY);
  return {maxX / 2, maxY / 2, wave, ConcentricAmplitude(wave, q, kConcentricAmplitudeSliderStart),
          ConcentricFrequency(wave, ConcentricFrequencySliderStart(q))};
}

ConcentricMapping MakeConcentricMapping(const ConcentricParams& p, int maxX, int maxY) {
  return {p.centerX, p.centerY, maxX, maxY, p.wave, p.amplitude, p.frequency};
}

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

LUMORA_VECTOR_CLONES void SourcesOf(const ConcentricMapping& m, float x, const float* y, size_t count,
                                    SourcePos* out) {
  for (size_t i = 0; i < count; i += 4) {
    const size_t lanes = count - i < 4 ? count - i : 4;
    const Ray ray = RayOf(m, Splat(x), Lanes(y + i, lanes));
    const I4 xs = Truncated(ClampToPicture(double(m.centerX) + ray.cosTheta * ray.rho, m.maxX));
    const I4 ys = Truncated(ClampToPicture(double(m.centerY) + ray.sinTheta * ray.rho, m.maxY));
    for (size_t l = 0; l < lanes; ++l) out[i + l] = {int(xs[l]), int(ys[l])};
  }
}

// Rows cy + b and cy - b of a column have the same distance and wave, and directions theta and
// -theta (the arc tangent is odd in y, the sine odd and the cosine even, bit for bit): the same
// source column, and rows cy + s * rho and cy - s * rho.
LUMORA_VECTOR_CLONES void ColumnSourcesOf(const ConcentricMapping& m, int x, int y0, int y1, SourcePos* out) {
  thread_local MirroredRows pairs;
  pairs.Of(m.centerY, m.maxY, y0, y1);
  const size_t n = pairs.rows.size();
  for (size_t i = 0; i < n; i += 4) {
    const size_t lanes = n - i < 4 ? n - i : 4;
    const Ray ray = RayOf(m, Splat(double(x)), Lanes(pairs.rows.data() + i, lanes));
    const V4 sr = ray.sinTheta * ray.rho;
    const I4 xs = Truncated(ClampToPicture(double(m.centerX) + ray.cosTheta * ray.rho, m.maxX));
    const I4 ys = Truncated(ClampToPicture(double(m.centerY) + sr, m.maxY));
    const I4 mirrorYs = Truncated(ClampToPicture(double(m.centerY) + -sr, m.maxY));
    for (size_t l = 0; l < lanes; ++l) {
      out[pairs.rows[i + l]] = {int(xs[l]), int(ys[l])};
      if (pairs.mirrors[i + l] >= 0) out[pairs.mirrors[i + l]] = {int(xs[l]), int(mirrorYs[l])};
    }
  }
}
}  // namespace

SourcePos ConcentricSource(const ConcentricMapping& m, float x, float y) {
  SourcePos s;
  SourcesOf(m, x, &y, 1, &s);
  return s;
}

void ConcentricSources(const ConcentricMapping& m, float x, const float* y, size_t count, SourcePos* out) {
  SourcesOf(m, x, y, count, out);
}

void ConcentricColumnSources(const ConcentricMapping& m, int x, int y0, int y1, SourcePos* out) {
  ColumnSourcesOf(m, x, y0, y1, out);
}
