/*
 * Turns slider positions into toning parameters and those parameters into a ToningFrame, then
 * computes the pattern weight one point at a time. PartialToningStart sends kToningSliderStart
 * through the same slider rules the dialog uses. MakeToningFrame works out the scale, the sector
 * width, both axis frames, the sector angle's cosine and sine, and the two tones once, so the
 * per-pixel PlainToneWeight and TonePixel only read the frame.
 */
#include "filters/partial_toning.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace {
constexpr std::array<int, 20> kSectorPeriods = {3,  4,  5,  6,  8,  9,  10, 12, 15,  18,
                                                20, 24, 30, 40, 45, 60, 72, 90, 120, 180};
}  // namespace

float ToningStrength(float sliderValue) { return 2 * sliderValue - 1; }

int ToningCenterX(float sliderValue, int maxX) { return TruncToInt(sliderValue * maxX); }

// The slider's top is the picture's top, so the value is flipped. For example, 0.45 on a picture
// with maxY 100 gives (1 - 0.45) * 100, which is row 55.
int ToningCenterY(float sliderValue, int maxY) { return TruncToInt((1.0 - sliderValue) * maxY); }

// The opening size of 0.125 gives 0.01 + 30 * 0.015625, which is 0.47875 degrees per pixel.
float ToningPatternScale(float sizeValue) { return float(0.01 + 30 * (sizeValue * sizeValue)); }

int ToningSectorWidth(float sizeValue) {
  // The opening size of 0.125 gives trunc(0.875 * 19), which is 16, and so a width of 72. The
  // clamp keeps sizes outside 0..1 at the first or last period.
  const int i = TruncToInt((1.0 - sizeValue) * 19);
  return kSectorPeriods[size_t(std::clamp(i, 0, 19))];
}

std::array<int, 3> ToningTone(const std::array<int, 3>& colour, float strength) {
  // At strength 0 the complement is still returned, but the strength then multiplies it by zero.
  if (strength < 0) return colour;
  return {255 - colour[0], 255 - colour[1], 255 - colour[2]};
}

PartialToningParams PartialToningStart(int maxX, int maxY) {
  PartialToningParams p;
  const float* s = kToningSliderStart;
  p.leftStrength = ToningStrength(s[0]);
  p.centerX = ToningCenterX(s[1], maxX);
  p.centerY = ToningCenterY(s[2], maxY);
  p.angle = 180 * s[3];
  p.sizeValue = s[4];
  p.rightStrength = ToningStrength(s[5]);
  return p;
}

ToningFrame MakeToningFrame(const PartialToningParams& p) {
  ToningFrame f;
  f.pattern = p.pattern;
  f.scale = ToningPatternScale(p.sizeValue);
  f.angle = p.angle;
  f.sectorWidth = ToningSectorWidth(p.sizeValue);
  f.centerX = p.centerX;
  f.centerY = p.centerY;
  f.axis = MakeAxisFrame(p.centerX, p.centerY, p.angle);
  f.crossAxis = MakeAxisFrame(p.centerX, p.centerY, p.angle + 90);
  // This is k * angle in radians with k = 360 / width. For example, width 72 and angle 30 give 150
  // degrees. The lanes use it to expand cos(k * angle + k * t).
  const double sectorTurn = (360.0 / f.sectorWidth) * double(p.angle) * (3.14159265358979323846 / 180.0);
  f.sectorCos = std::cos(sectorTurn);
  f.sectorSin = std::sin(sectorTurn);
  f.left = p.leftStrength;
  f.right = p.rightStrength;
  const std::array<int, 3> lt = ToningTone(p.leftColour, p.leftStrength);
  const std::array<int, 3> rt = ToningTone(p.rightColour, p.rightStrength);
  for (size_t c = 0; c < 3; ++c) {
    f.leftTone[c] = float(lt[c]);
    f.rightTone[c] = float(rt[c]);
  }
  return f;
}

double PlainToneWeight(const ToningFrame& f, float x, float y) {
  const double rad = 3.14159265358979323846 / 180.0;
  switch (f.pattern) {
    case ToningPattern::kBands: {
      const float s = f.scale * float(AxisDistance(f.axis, x, y));
      return 0.5 * (1 + std::cos(s * rad));
    }
    case ToningPattern::kChecks: {
      const float s = f.scale * float(AxisDistance(f.axis, x, y));
      const float t = f.scale * float(AxisDistance(f.crossAxis, x, y));
      return 0.5 * (1 + std::cos(s * rad) * std::cos(t * rad));
    }
    case ToningPattern::kRings: {
      const double dx = double(f.centerX) - x, dy = double(f.centerY) - y;
      const float s = f.scale * float(std::sqrt(dx * dx + dy * dy));
      return 0.5 * (1 + std::cos(s * rad));
    }
    case ToningPattern::kSectors: {
      const double t = std::atan2(double(f.centerY) - y, double(f.centerX) - x) / rad;
      // The minus sign puts weight 0 wherever the argument is a multiple of 360.
      return 0.5 * (1 - std::cos(360 * (f.angle + t) / f.sectorWidth * rad));
    }
  }
  // Only a pattern value outside the four enumerators gets here, and it gets weight 0.
  return 0;
}
