#include "filters/mirror_axis.h"

#include <cmath>

#include "platform/platform.h"

namespace {
// max(0, min(hi, v)); NaN lands on 0, so no reading outside the planes.
inline float ClampToPicture(double v, int hi) {
  float f = float(v);
  return f > 0.0f ? (f < float(hi) ? f : float(hi)) : 0.0f;
}
}  // namespace

MirrorAxisParams MirrorAxisStart(int maxX, int maxY) { return {maxX / 2, maxY / 2, 270.0f}; }

MirrorAxisMapping MakeMirrorAxisMapping(const MirrorAxisParams& p, int maxX, int maxY) {
  MirrorAxisMapping m;
  m.centerX = p.centerX;
  m.centerY = p.centerY;
  m.maxX = maxX;
  m.maxY = maxY;
  m.angle = p.mirrorAngle;
  const float h90 = p.mirrorAngle + 90.0f;  // held as float32
  m.horizontal = std::fabs(CosDeg(h90)) < 0.001;
  m.cosH = CosDeg(p.mirrorAngle);
  m.sinH = SinDeg(p.mirrorAngle);
  m.tanH90 = TanDeg(h90);
  m.footDenominator = m.sinH * (1 - m.tanH90 / TanDeg(p.mirrorAngle));
  m.cn = float(CosDeg(h90));
  m.sn = float(SinDeg(h90));
  return m;
}

namespace {
// Twice the distance of (x, y) from the axis, through the foot of the perpendicular.
float FootOffset(const MirrorAxisMapping& m, float x, float y) {
  const double dx = double(x) - m.centerX, dy = double(y) - m.centerY;
  // l: the axis parameter of the foot of the perpendicular from (x, y).
  float l;
  if (m.horizontal)
    l = float(dx / m.cosH);
  else
    l = float((dy + m.tanH90 * (m.centerX - double(x))) / m.footDenominator);
  const double ex = dx - l * m.cosH, ey = dy - l * m.sinH;
  return float(2.0 * std::sqrt(ex * ex + ey * ey));
}

float Side(const MirrorAxisMapping& m, float x, float y) {
  return float(SinDeg(m.angle - ATan2Deg(double(y) - m.centerY, double(x) - m.centerX)));
}

// Whether Side(x, y) >= 0, without the arc tangent and sine where the answer is certain.
// Side = Sin(h - t) with t the direction of (dx, dy), which is (Sin h * dx - Cos h * dy) / r.
// Both ways of computing it are within about 1e-14 of the true value, so wherever the cross
// product is clearly away from 0 its sign is the sign Side gives; points on or very near the
// axis take the exact path.
bool OnMirroredSide(const MirrorAxisMapping& m, float x, float y) {
  const double dx = double(x) - m.centerX, dy = double(y) - m.centerY;
  const double cross = m.sinH * dx - m.cosH * dy;
  if (std::fabs(cross) > 1e-9 * (std::fabs(dx) + std::fabs(dy))) return cross > 0;
  return Side(m, x, y) >= 0;
}
}  // namespace

MirrorAxisOffsetResult MirrorAxisOffset(const MirrorAxisMapping& m, float x, float y) {
  return {FootOffset(m, x, y), Side(m, x, y)};
}

SourcePos MirrorAxisSource(const MirrorAxisMapping& m, float x, float y) {
  // The kept side reads the point itself; the clamp there only guards callers outside the
  // picture.
  // x + offset * cn with float32 operands stays float32 (rounded after the product and the sum).
  const float d = OnMirroredSide(m, x, y) ? FootOffset(m, x, y) : 0.0f;
  const float sx = ClampToPicture(x + d * m.cn, m.maxX);
  const float sy = ClampToPicture(y + d * m.sn, m.maxY);
  return {int(sx), int(sy)};  // clamped to 0..MaxX, 0..MaxY: the cast truncates
}
