// Distance of a picture point from an axis through a centre at an angle alpha (degrees, measured
// like ATan2Deg: 0 along +x, 90 along +y). Used by the axis distortion, the two-axes distortion
// and the partial toning.
//
// The axis is given by a small frame made once per preview or render, holding the degree
// functions of alpha and beta = alpha + 90 (the perpendicular, held as float32); the distance of
// a point then needs no trigonometry. Every step is double; t (the foot point's position along
// the axis) is held as float32.
#pragma once

#include <cmath>

#include "filters/frame.h"

struct AxisFrame {
  double centerX = 0, centerY = 0;
  double cosAlpha = 1, sinAlpha = 0;
  // |CosDeg(beta)| < 0.001: the axis is horizontal or nearly so, and t is found from x alone.
  bool horizontal = true;
  double tanBeta = 0;
  double denominator = 1;  // SinDeg(alpha) * (1 - TanDeg(beta) / TanDeg(alpha))
};

AxisFrame MakeAxisFrame(int centerX, int centerY, float alpha);

// The perpendicular distance of (x, y) from the axis, never negative. A vertical axis needs no
// special case: TanDeg(alpha) is then huge but finite and the general form gives t = y - CenterY.
inline double AxisDistance(const AxisFrame& f, float x, float y) {
  const double dx = double(x) - f.centerX, dy = double(y) - f.centerY;
  const float t = f.horizontal ? float(dx / f.cosAlpha)
                               : float((dy + (f.centerX - double(x)) * f.tanBeta) / f.denominator);
  const double ex = dx - f.cosAlpha * double(t), ey = dy - f.sinAlpha * double(t);
  return std::sqrt(ex * ex + ey * ey);
}
