/*
 * Reference swirl arithmetic: start values, the radial step from the picture diagonal, the packed
 * mapping, and the one-point source lookup that the lane code must match bit for bit.
 */
#include "filters/swirl.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

SwirlParams SwirlStart(int maxX, int maxY) { return {maxX / 2, maxY / 2, 30.0f, 10}; }

float SwirlRadialStep(int maxX, int maxY) {
  // Example: MaxX 300, MaxY 400 give D = 500 and k = 180 / 250 = 0.72 degrees per pixel.
  const double d = std::sqrt(double(maxX) * maxX + double(maxY) * maxY);
  if (!(d > 0)) return 0.0f;
  return float(180 / (d / 2));
}

SwirlMapping MakeSwirlMapping(const SwirlParams& p, int maxX, int maxY, float k) {
  // The strength is doubled here once, so the centre turns by 2 * s; wholeN and realN keep their
  // defaults.
  return {p.centerX, p.centerY, maxX, maxY, k, 2.0 * double(p.strength), p.falloff};
}

SourcePos PlainSwirlSource(const SwirlMapping& m, float x, float y) {
  const double dx = m.centerX - double(x), dy = m.centerY - double(y);
  const float r = float(std::sqrt(dx * dx + dy * dy));
  // The direction from the centre to the point, the opposite sense of dx, dy above.
  const double theta0 = ATan2Deg(double(y) - m.centerY, double(x) - m.centerX);
  const double base = 0.5 * (1 + CosDeg(double(m.k) * double(r)));
  const double w = m.wholeN ? std::pow(base, m.n) : std::pow(std::max(0.0, base), m.realN);
  const float theta = float(theta0 + m.twoS * w);
  const float xs = float(std::max(0.0, std::min(double(m.maxX), m.centerX + CosDeg(theta) * r)));
  const float ys = float(std::max(0.0, std::min(double(m.maxY), m.centerY + SinDeg(theta) * r)));
  return {TruncToInt(xs), TruncToInt(ys)};
}
