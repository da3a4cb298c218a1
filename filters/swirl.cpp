#include "filters/swirl.h"

#include <cmath>

#include "platform/platform.h"

namespace {
// max(0, min(hi, v)) held as float32; NaN lands on 0, so no reading outside the planes.
inline float ClampToPicture(double v, int hi) {
  float f = float(v);
  return f > 0.0f ? (f < float(hi) ? f : float(hi)) : 0.0f;
}
}  // namespace

SwirlParams SwirlStart(int maxX, int maxY) { return {maxX / 2, maxY / 2, 30.0f, 10}; }

float SwirlRadialStep(int maxX, int maxY) {
  const double d = std::sqrt(double(maxX) * maxX + double(maxY) * maxY);
  if (!(d > 0)) return 0.0f;
  return float(180 / (d / 2));
}

SwirlMapping MakeSwirlMapping(const SwirlParams& p, int maxX, int maxY, float k) {
  return {p.centerX, p.centerY, maxX, maxY, k, 2.0 * double(p.strength), p.falloff};
}

// Every step in double; r, theta, xs and ys rounded to float32 where they are held.
SourcePos SwirlSource(const SwirlMapping& m, float x, float y) {
  const double dx = m.centerX - double(x), dy = m.centerY - double(y);
  const float r = float(std::sqrt(dx * dx + dy * dy));
  const double theta0 = ATan2Deg(double(y) - m.centerY, double(x) - m.centerX);
  const double w = std::pow(0.5 * (1 + CosDeg(double(m.k) * double(r))), m.n);
  const float theta = float(theta0 + m.twoS * w);
  const float xs = ClampToPicture(m.centerX + CosDeg(theta) * r, m.maxX);
  const float ys = ClampToPicture(m.centerY + SinDeg(theta) * r, m.maxY);
  return {TruncToInt(xs), TruncToInt(ys)};
}
