/*
 * Works out the concentric distortion's start parameters from the picture size and the slider
 * values. It also maps a target point to its source, one point at a time, through polar
 * coordinates about the centre.
 */
#include "filters/concentric.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

int ConcentricRingUnit(int maxX, int maxY) {
  // The halves use integer division before widening to double. A picture with maxX 100 and maxY 60
  // gives cx 50 and cy 30, sqrt(3400) ≈ 58.3, and q = 7.
  const double cx = maxX / 2, cy = maxY / 2;
  return TruncToInt(std::sqrt(cx * cx + cy * cy) / 8.0);
}

float ConcentricFrequencySliderStart(int q) {
  if (q == 0) return 1.0f;  // a half diagonal below 8 pixels: the quotient would be infinite
  return float(std::max(0.1, std::min(1.0, 8.485281 / q)));
}

float ConcentricAmplitude(ConcentricWave wave, int q, float v3) {
  // For the tangent, q / 4 is integer division: q = 7 and v3 = 0.3 give 1 + 4.2 = 5.2.
  if (wave == ConcentricWave::kTangent) return float(q / 4 + v3 * q * 2.0);
  return v3 * q;
}

float ConcentricFrequency(ConcentricWave wave, float v4) {
  if (wave == ConcentricWave::kTangent) return float(v4 * 8.0);
  // For sine and cosine the frequency grows with the square of the slider value: v4 = 0.5 gives
  // 10.
  return float(double(v4) * v4 * 40.0);
}

ConcentricParams ConcentricStart(int maxX, int maxY, ConcentricWave wave) {
  const int q = ConcentricRingUnit(maxX, maxY);
  return {maxX / 2, maxY / 2, wave, ConcentricAmplitude(wave, q, kConcentricAmplitudeSliderStart),
          ConcentricFrequency(wave, ConcentricFrequencySliderStart(q))};
}

ConcentricMapping MakeConcentricMapping(const ConcentricParams& p, int maxX, int maxY) {
  return {p.centerX, p.centerY, maxX, maxY, p.wave, p.amplitude, p.frequency};
}


SourcePos PlainConcentricSource(const ConcentricMapping& m, float x, float y) {
  const double dx = double(x) - m.centerX, dy = double(y) - m.centerY;
  const float r = float(std::sqrt(dx * dx + dy * dy));
  const float theta = float(ATan2Deg(dy, dx));
  const float fr = float(m.f) * r;
  const double g = m.wave == ConcentricWave::kSine ? SinDeg(fr) : m.wave == ConcentricWave::kCosine ? CosDeg(fr) : TanDeg(fr);
  const double rho = r + m.a * g;
  const float xs = float(std::max(0.0, std::min(double(m.maxX), m.centerX + CosDeg(theta) * rho)));
  const float ys = float(std::max(0.0, std::min(double(m.maxY), m.centerY + SinDeg(theta) * rho)));
  return {TruncToInt(xs), TruncToInt(ys)};
}
