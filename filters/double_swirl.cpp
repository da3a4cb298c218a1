/*
 * Sets the double swirl's start values, builds its mapping from the parameters, and maps one
 * picture point back to its source pixel. The two sides of the mapping share the centres' row, the
 * radial step and the exponent. They differ only in the centre column and in the direction of the
 * turn.
 */
#include "filters/double_swirl.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

DoubleSwirlParams DoubleSwirlStart(int maxX, int maxY) {
  // For maxX = 399, the dividing column is 199 and the centres sit at columns 99 and 299.
  return {maxX / 2, maxY / 2, TruncToInt(0.25 * maxX), TruncToInt(0.75 * maxX), 30.0f, 10.0f};
}

// At v = 0.5 with centerX = 199, this gives 99 and 298.
void DoubleSwirlCentresFromSlider(DoubleSwirlParams& p, float v) {
  // float32 arithmetic: the slider value times an integer column.
  p.leftX = TruncToInt(p.centerX - v * p.centerX);
  p.rightX = TruncToInt(p.centerX + v * p.centerX);
}

DoubleSwirlMapping MakeDoubleSwirlMapping(const DoubleSwirlParams& p, int maxX, int maxY) {
  DoubleSwirlMapping m;
  m.centerX = p.centerX;
  m.maxX = maxX;
  m.maxY = maxY;
  // For centerX = 199 and maxY = 299, d2 is about 359.2 and k about 1.002 degrees per pixel, so
  // cos(k * r) reaches -1 at about 179.6 pixels from a centre.
  const double d2 = std::sqrt(double(p.centerX) * p.centerX + double(maxY) * maxY);
  m.identity = !(d2 > 0);
  const float k = m.identity ? 0.0f : float(180 / (d2 / 2));
  // A whole exponent takes the swirl's own power; any other the C library's pow.
  const bool whole = p.falloff == std::trunc(p.falloff) && p.falloff >= 0 && p.falloff <= 64;
  SwirlMapping side;
  side.centerY = p.centerY;
  side.maxX = maxX;
  side.maxY = maxY;
  side.k = k;
  side.wholeN = whole;
  side.n = whole ? int(p.falloff) : 0;
  side.realN = p.falloff;
  m.left = side;
  m.left.centerX = p.leftX;
  m.left.twoS = 2.0 * double(p.strength);
  m.right = side;
  m.right.centerX = p.rightX;
  m.right.twoS = -(2.0 * double(p.strength));  // sigma = -1: the other way round
  return m;
}


SourcePos DoubleSwirlItself(const DoubleSwirlMapping& m, float x, float y) {
  // NaN and negative values fall to 0, and values at or past hi become hi.
  auto clamp = [](float v, int hi) { return v > 0.0f ? (v < float(hi) ? int(v) : hi) : 0; };
  return {clamp(x, m.maxX), clamp(y, m.maxY)};
}

SourcePos PlainDoubleSwirlSource(const DoubleSwirlMapping& dm, float x, float y) {
  if (dm.identity) return DoubleSwirlItself(dm, x, y);
  const bool left = x < dm.centerX;
  const SwirlMapping& m = left ? dm.left : dm.right;
  const double sigma = left ? 1 : -1;
  const double dx = m.centerX - double(x), dy = m.centerY - double(y);
  const float r = float(std::sqrt(dx * dx + dy * dy));
  const double theta0 = ATan2Deg(double(y) - m.centerY, double(x) - m.centerX);
  // The weight is 1 at a centre and 0 where k * r reaches 180. Both sides use the left side's
  // exponent and 2s, and sigma gives the right side its opposite turn.
  const double w = std::pow(std::max(0.0, 0.5 * (1 + CosDeg(double(m.k) * double(r)))), dm.left.realN);
  const float theta = float(theta0 + sigma * dm.left.twoS * w);  // left.twoS = 2.0 * s
  const float xs = float(std::max(0.0, std::min(double(dm.maxX), m.centerX + CosDeg(theta) * r)));
  const float ys = float(std::max(0.0, std::min(double(dm.maxY), m.centerY + SinDeg(theta) * r)));
  return {TruncToInt(xs), TruncToInt(ys)};
}
