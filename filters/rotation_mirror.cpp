/*
 * Gives the rotation mirror's start values and its slider-to-width mapping, copies the parameters
 * and picture size into the mapping, and finds each point's source pixel one point at a time.
 */
#include "filters/rotation_mirror.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/platform.h"

// The centre starts at the picture's middle, e.g. maxX = 799 gives 399.
RotationMirrorParams RotationMirrorStart(int maxX, int maxY) { return {maxX / 2, maxY / 2, 30.0f, 40}; }

int WedgeWidthFromSlider(float v) {
  // v = 1 gives index 0 (width 1), v = 0 gives 21 (180), v = 0.5 gives trunc(10.5) = 10 (12); the
  // clamp covers v outside 0..1.
  const int i = TruncToInt((1.0 - v) * 21);
  return kWedgeWidths[size_t(i < 0 ? 0 : i > 21 ? 21 : i)];
}

RotationMirrorMapping MakeRotationMirrorMapping(const RotationMirrorParams& p, int maxX, int maxY) {
  return {p.centerX, p.centerY, maxX, maxY, p.wedgeAngle, 720 - p.wedgeAngle, p.wedgeWidth};
}


SourcePos PlainRotationMirrorSource(const RotationMirrorMapping& m, float x, float y) {
  const float dx = m.centerX - x, dy = m.centerY - y;
  const float r = float(std::sqrt(double(dx) * dx + double(dy) * dy));
  const double t = ATan2Deg(dy, dx);
  // Adding 720 keeps fmod's argument positive for wedge angles below 540, since the angle from
  // ATan2Deg lies within ±180, so phi falls in [wedgeAngle, wedgeAngle + width).
  const float phi = float(m.wedgeAngle + std::fmod(720 - m.wedgeAngle + t, m.wedgeWidth));
  // The clamp keeps the source inside the picture when the wedge's point leaves it.
  const float sx = float(std::max(0.0, std::min(double(m.maxX), m.centerX + r * CosDeg(phi))));
  const float sy = float(std::max(0.0, std::min(double(m.maxY), m.centerY + r * SinDeg(phi))));
  return {TruncToInt(sx), TruncToInt(sy)};
}
