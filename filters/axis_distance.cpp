/*
 * Precomputes an axis's trigonometry for AxisDistance; near horizontal, TanDeg(alpha) nears zero
 * and spoils denominator, which horizontal then lets AxisDistance skip.
 */
#include "filters/axis_distance.h"

#include "platform/platform.h"

AxisFrame MakeAxisFrame(int centerX, int centerY, float alpha) {
  AxisFrame f;
  f.centerX = centerX;
  f.centerY = centerY;
  f.cosAlpha = CosDeg(alpha);
  f.sinAlpha = SinDeg(alpha);
  const float beta = float(alpha + 90.0);
  f.horizontal = std::fabs(CosDeg(beta)) < 0.001;
  f.tanBeta = TanDeg(beta);
  f.denominator = f.sinAlpha * (1 - f.tanBeta / TanDeg(alpha));
  return f;
}
