#include "filters/swirl.h"

#include <cmath>
#include <vector>

#include "platform/platform.h"

namespace {
// max(0, min(hi, v)) held as float32; NaN lands on 0, so no reading outside the planes.
inline float ClampToPicture(double v, int hi) {
  float f = float(v);
  return f > 0.0f ? (f < float(hi) ? f : float(hi)) : 0.0f;
}
}  // namespace

// The platform's degree functions scale by pi / 180 and call sin and cos; glibc's sincos gives
// the values of both with one argument reduction.
void SinCosDeg(double deg, double& sinDeg, double& cosDeg) {
  constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;
  sincos(deg * kRadPerDeg, &sinDeg, &cosDeg);
}

SwirlParams SwirlStart(int maxX, int maxY) { return {maxX / 2, maxY / 2, 30.0f, 10}; }

float SwirlRadialStep(int maxX, int maxY) {
  const double d = std::sqrt(double(maxX) * maxX + double(maxY) * maxY);
  if (!(d > 0)) return 0.0f;
  return float(180 / (d / 2));
}

SwirlMapping MakeSwirlMapping(const SwirlParams& p, int maxX, int maxY, float k) {
  return {p.centerX, p.centerY, maxX, maxY, k, 2.0 * double(p.strength), p.falloff};
}

namespace {
// Steps 1 to 3 of the mapping: distance, direction and turning weight of a target point.
struct Polar {
  float r;
  double theta0, w;
};

Polar PolarOf(const SwirlMapping& m, float x, float y) {
  const double dx = m.centerX - double(x), dy = m.centerY - double(y);
  const float r = float(std::sqrt(dx * dx + dy * dy));
  const double theta0 = ATan2Deg(double(y) - m.centerY, double(x) - m.centerX);
  const double w = std::pow(0.5 * (1 + CosDeg(double(m.k) * double(r))), m.n);
  return {r, theta0, w};
}

// Steps 4 to 6: the turned point, clamped into the picture.
SourcePos TurnedSource(const SwirlMapping& m, float r, double theta0, double w) {
  const float theta = float(theta0 + m.twoS * w);
  double sinTheta, cosTheta;
  SinCosDeg(theta, sinTheta, cosTheta);
  const float xs = ClampToPicture(m.centerX + cosTheta * r, m.maxX);
  const float ys = ClampToPicture(m.centerY + sinTheta * r, m.maxY);
  return {int(xs), int(ys)};  // clamped to 0..MaxX, 0..MaxY: the cast truncates
}
}  // namespace

// Every step in double; r, theta, xs and ys rounded to float32 where they are held.
SourcePos SwirlSource(const SwirlMapping& m, float x, float y) {
  const Polar p = PolarOf(m, x, y);
  return TurnedSource(m, p.r, p.theta0, p.w);
}

// Rows cy + b and cy - b of a column have the same squared distance, so the same r and w, and
// directions ATan2(b, a) and ATan2(-b, a) = -ATan2(b, a) (the arc tangent is odd in y).
void SwirlPixels::Column(int x, uint32_t* out) const {
  // Source positions first, with their plane bytes prefetched, then the reads: the sources of a
  // column lie along an arc across many plane columns.
  thread_local std::vector<size_t> source;
  source.resize(size_t(mapping.maxY) + 1);
  const auto find = [&](int y, double theta0, const Polar& p) {
    const size_t i = planes.Index(TurnedSource(mapping, p.r, theta0, p.w));
    source[size_t(y)] = i;
    __builtin_prefetch(planes.a + i);
    __builtin_prefetch(planes.r + i);
    __builtin_prefetch(planes.g + i);
    __builtin_prefetch(planes.b + i);
  };
  const int64_t cy = mapping.centerY;
  for (int y = 0; y <= mapping.maxY; ++y) {
    const int64_t mirror = 2 * cy - y;
    if (y < cy && mirror <= mapping.maxY) continue;  // done with its mirror row
    const Polar p = PolarOf(mapping, float(x), float(y));
    find(y, p.theta0, p);
    if (y > cy && mirror >= 0) find(int(mirror), -p.theta0, p);
  }
  for (int y = 0; y <= mapping.maxY; ++y) {
    const size_t i = source[size_t(y)];
    out[y] = uint32_t(planes.a[i]) << 24 | uint32_t(planes.r[i]) << 16 | uint32_t(planes.g[i]) << 8 | planes.b[i];
  }
}
