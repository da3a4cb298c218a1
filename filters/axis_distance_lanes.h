// AxisDistance on four points at once (filters/degree_math.h lanes), bit for bit the value of
// AxisDistance for each point.
#pragma once

#include "filters/axis_distance.h"
#include "filters/degree_math.h"

DEGREE_MATH_INLINE degree_math::V4 AxisDistanceLanes(const AxisFrame& f, degree_math::V4 x, degree_math::V4 y) {
  using namespace degree_math;
  const V4 dx = x - f.centerX, dy = y - f.centerY;
  const V4 t = f.horizontal ? AsFloat(dx / f.cosAlpha) : AsFloat((dy + (f.centerX - x) * f.tanBeta) / f.denominator);
  const V4 ex = dx - f.cosAlpha * t, ey = dy - f.sinAlpha * t;
  return Sqrt(ex * ex + ey * ey);
}
