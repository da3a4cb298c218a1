/*
 * Turns slider positions into wave parameters, and wave parameters into mappings whose axis frames
 * and shift directions are computed once per run. Start amplitudes scale with the picture's half
 * diagonal. PlainAxisWaveSource rebuilds the frames for every point and computes one source pixel
 * directly.
 */
#include "filters/axis_distortion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

int AxisAmplitudeUnit(int maxX, int maxY) {
  // Integer halves come first: maxX 999 and maxY 599 give cx 499 and cy 299, a half diagonal of
  // about 581.7 and U 193.
  const double cx = maxX / 2, cy = maxY / 2;
  return TruncToInt(std::sqrt(cx * cx + cy * cy) / 3.0);
}

// (-u) / 2 is integer division, truncating toward zero: U 193 gives -96, so v3 0.75 yields -96 +
// 144.75 = 48.75.
float AxisAmplitude(int u, float v3) { return (-u) / 2 + v3 * u; }
// Cubic in the slider: v4 0.4 gives 0.64 degrees per pixel.
float AxisFrequency(float v4) { return float(double(v4) * v4 * v4 * 10.0); }
float AxisAngle(float v5) { return float(v5 * 360.0); }

namespace {
AxisWaveParams StartOf(int maxX, int maxY, const float (&sliders)[3]) {
  const int u = AxisAmplitudeUnit(maxX, maxY);
  return {maxX / 2, maxY / 2, AxisAmplitude(u, sliders[0]), AxisFrequency(sliders[1]), AxisAngle(sliders[2])};
}
}  // namespace

AxisWaveParams AxisDistortionStart(int maxX, int maxY) { return StartOf(maxX, maxY, kAxisSliderStart); }
AxisWaveParams TwoAxesDistortionStart(int maxX, int maxY) { return StartOf(maxX, maxY, kTwoAxesSliderStart); }

AxisWaveMapping MakeAxisDistortionMapping(const AxisWaveParams& p, int maxX, int maxY) {
  AxisWaveMapping m;
  m.maxX = maxX;
  m.maxY = maxY;
  m.a = p.amplitude;
  m.f = p.frequency;
  m.first = MakeAxisFrame(p.centerX, p.centerY, p.angle);
  m.n1x = float(CosDeg(p.angle + 90.0));
  m.n1y = float(SinDeg(p.angle + 90.0));
  return m;
}

AxisWaveMapping MakeTwoAxesDistortionMapping(const AxisWaveParams& p, int maxX, int maxY) {
  AxisWaveMapping m = MakeAxisDistortionMapping(p, maxX, maxY);
  m.twoAxes = true;
  // The second wave runs across the perpendicular axis, so its shift points along alpha itself.
  m.second = MakeAxisFrame(p.centerX, p.centerY, float(p.angle + 90.0));
  m.n2x = float(CosDeg(p.angle));
  m.n2y = float(SinDeg(p.angle));
  return m;
}


SourcePos PlainAxisWaveSource(const AxisWaveParams& p, bool twoAxes, int maxX, int maxY, float x, float y) {
  const auto clamp = [](double v, int hi) { return std::max(0.0, std::min(double(hi), v)); };
  const float a = p.amplitude, f = p.frequency, alpha = p.angle;
  const float d1 = float(AxisDistance(MakeAxisFrame(p.centerX, p.centerY, alpha), x, y));
  const float e1x = float(CosDeg(alpha + 90.0)), e1y = float(SinDeg(alpha + 90.0));
  const double w1 = a * SinDeg(f * d1);
  // Each shift is clamped into the picture before the next one starts from it.
  float xs = float(clamp(x + w1 * e1x, maxX)), ys = float(clamp(y + w1 * e1y, maxY));
  if (twoAxes) {
    const float d2 = float(AxisDistance(MakeAxisFrame(p.centerX, p.centerY, float(alpha + 90.0)), x, y));
    const float e2x = float(CosDeg(alpha)), e2y = float(SinDeg(alpha));
    const double w2 = a * SinDeg(f * d2);
    xs = float(clamp(xs + w2 * e2x, maxX));
    ys = float(clamp(ys + w2 * e2y, maxY));
  }
  return {TruncToInt(xs), TruncToInt(ys)};
}
