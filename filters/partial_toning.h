// Partial toning: two colours laid over the picture in a repeating pattern (bands, checks, rings
// or sectors around a centre). Where the pattern weight w is high the left colour acts, where it
// is low the right one:
//   a = LeftStrength * w, b = RightStrength * (1 - w)       (float32)
//   v = P - a * LeftTone - b * RightTone                     (float32 per channel, limited, truncated)
// A tone is the complement of the chosen colour for a strength >= 0 (the picture gets darker
// towards the colour) and the colour itself for a negative one (it gets lighter towards it).
// Alpha is kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "filters/axis_distance.h"
#include "filters/frame.h"

enum class ToningPattern : uint8_t { kBands, kChecks, kRings, kSectors };

// The dialog's controls: the sliders' positions and the pickers' colours, with the centre in
// picture pixels (Ctrl+drag puts it anywhere, even outside the picture).
struct PartialToningParams {
  ToningPattern pattern = ToningPattern::kRings;
  float leftStrength = 0;   // -1 .. 1
  float rightStrength = 0;  // -1 .. 1
  int centerX = 0, centerY = 0;
  float angle = 0;      // PatternAngle, degrees 0 .. 180
  float sizeValue = 0;  // the pattern-size slider's position: PatternScale and SectorWidth
  std::array<int, 3> leftColour = {255, 128, 0};
  std::array<int, 3> rightColour = {0, 0, 0};
};

// The slider rules. Strength 2 * value - 1 and the centre x are float arithmetic (so 0.45 of a
// 641-pixel-wide picture is column 288), the centre y (slider top = picture top) is double.
float ToningStrength(float sliderValue);
int ToningCenterX(float sliderValue, int maxX);
int ToningCenterY(float sliderValue, int maxY);
// Degrees of the cosine per picture pixel: 0.01 + 30 * value^2.
float ToningPatternScale(float sizeValue);
// One of the divisors of 360 from 3 (value 1) to 180 (value 0): 360 / width sectors.
int ToningSectorWidth(float sizeValue);
// The tone of a colour for a strength: its complement for strength >= 0, else the colour.
std::array<int, 3> ToningTone(const std::array<int, 3>& colour, float strength);

// Where the dialog's six sliders open: left strength, centre x, centre y, angle, size, right strength.
inline constexpr float kToningSliderStart[6] = {0.4f, 0.45f, 0.45f, 0.0f, 0.125f, 0.8f};
// The dialog's start on a picture of maxX, maxY: the values of the sliders at their start.
PartialToningParams PartialToningStart(int maxX, int maxY);

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& PartialToningDeclaration();
PartialToningParams PartialToningParamsOf(const ParamValues& values);

// Everything a pass needs, made once per preview or render.
struct ToningFrame {
  ToningPattern pattern = ToningPattern::kRings;
  float scale = 0;   // PatternScale
  float angle = 0;   // PatternAngle
  int sectorWidth = 1;
  int centerX = 0, centerY = 0;
  AxisFrame axis, crossAxis;  // at angle and angle + 90
  float left = 0, right = 0;
  std::array<float, 3> leftTone{}, rightTone{};
  // Sectors: the cosine and sine of the pattern's angle times 360 / SectorWidth.
  double sectorCos = 1, sectorSin = 0;
};
ToningFrame MakeToningFrame(const PartialToningParams& p);

// The pattern weight at picture position (x, y) (float in the preview, whole in the render), 0..1,
// as the formula reads, one point at a time with the C library's functions: the reference the
// lanes (filters/partial_toning_lanes.h) are tested against.
//   bands    0.5 * (1 + CosDeg(PatternScale * d))           d: distance from the axis (float32)
//   checks   0.5 * (1 + CosDeg(PatternScale * d) * CosDeg(PatternScale * e))   e: from the cross axis
//   rings    0.5 * (1 + CosDeg(PatternScale * r))           r: distance from the centre (float32)
//   sectors  0.5 * (1 - CosDeg(360 * (PatternAngle + ATan2Deg(CenterY - y, CenterX - x)) / SectorWidth))
// with the float32 products; degrees turned into radians before the cosine as the platform does.
double PlainToneWeight(const ToningFrame& f, float x, float y);

// The toned pixel for a weight; alpha unchanged.
inline uint32_t TonePixel(const ToningFrame& f, double w, uint32_t argb) {
  const float a = float(f.left * w), b = float(f.right * (1 - w));
  uint32_t out = argb & 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    const int shift = 16 - 8 * c;
    const float v = float(int(argb >> shift & 255)) - a * f.leftTone[size_t(c)] - b * f.rightTone[size_t(c)];
    const uint32_t q = v > 0.0f ? (v < 255.0f ? uint32_t(v) : 255u) : 0u;
    out |= q << shift;
  }
  return out;
}
