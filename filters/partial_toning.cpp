#include "filters/partial_toning.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/axis_lanes.h"
#include "filters/degree_math.h"
#include "platform/platform.h"

namespace {
constexpr std::array<int, 20> kSectorPeriods = {3,  4,  5,  6,  8,  9,  10, 12, 15,  18,
                                                20, 24, 30, 40, 45, 60, 72, 90, 120, 180};
}  // namespace

float ToningStrength(float sliderValue) { return 2 * sliderValue - 1; }

int ToningCenterX(float sliderValue, int maxX) { return TruncToInt(sliderValue * maxX); }

int ToningCenterY(float sliderValue, int maxY) { return TruncToInt((1.0 - sliderValue) * maxY); }

float ToningPatternScale(float sizeValue) { return float(0.01 + 30 * (sizeValue * sizeValue)); }

int ToningSectorWidth(float sizeValue) {
  const int i = TruncToInt((1.0 - sizeValue) * 19);
  return kSectorPeriods[size_t(std::clamp(i, 0, 19))];
}

std::array<int, 3> ToningTone(const std::array<int, 3>& colour, float strength) {
  if (strength < 0) return colour;
  return {255 - colour[0], 255 - colour[1], 255 - colour[2]};
}

PartialToningParams PartialToningStart(int maxX, int maxY) {
  PartialToningParams p;
  p.leftStrength = ToningStrength(0.4f);
  p.centerX = ToningCenterX(0.45f, maxX);
  p.centerY = ToningCenterY(0.45f, maxY);
  p.angle = 180 * 0.0f;
  p.sizeValue = 0.125f;
  p.rightStrength = ToningStrength(0.8f);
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

double ToneWeight(const ToningFrame& f, float x, float y) {
  switch (f.pattern) {
    case ToningPattern::kBands: {
      const float d = float(AxisDistance(f.axis, x, y));
      return 0.5 * (1 + CosDeg(f.scale * d));
    }
    case ToningPattern::kChecks: {
      const float d = float(AxisDistance(f.axis, x, y));
      const float e = float(AxisDistance(f.crossAxis, x, y));
      return 0.5 * (1 + CosDeg(f.scale * d) * CosDeg(f.scale * e));
    }
    case ToningPattern::kRings: {
      // Squares in double: a centre dragged far outside would overflow them in int32.
      const double dx = double(f.centerX) - x, dy = double(f.centerY) - y;
      const float r = float(std::sqrt(dx * dx + dy * dy));
      return 0.5 * (1 + CosDeg(f.scale * r));
    }
    case ToningPattern::kSectors:
      return 0.5 * (1 - CosDeg(360 * (f.angle + ATan2Deg(double(f.centerY) - y, double(f.centerX) - x)) /
                               f.sectorWidth));
  }
  return 0;
}

// ToneWeight and TonePixel on four pixels at once, one per lane, with the types of the scalar
// forms: distances and float products held as float32 (a product of two floats is exact in
// double, so rounding it to float32 gives the float product), the rest double. The degree
// functions round their argument to radians as the platform's do (degree_math.h).
namespace {
using namespace degree_math;
using U4 = uint32_t __attribute__((vector_size(16)));
using S4 = int32_t __attribute__((vector_size(16)));

template <ToningPattern kPattern>
DEGREE_MATH_INLINE V4 WeightLanes(const ToningFrame& f, V4 x, V4 y) {
  const double scale = f.scale;
  if constexpr (kPattern == ToningPattern::kBands) {
    const V4 d = AsFloat(AxisDistanceLanes(f.axis, x, y));
    return 0.5 * (1.0 + PlatformCosDeg(AsFloat(scale * d)));
  } else if constexpr (kPattern == ToningPattern::kChecks) {
    const V4 d = AsFloat(AxisDistanceLanes(f.axis, x, y));
    const V4 e = AsFloat(AxisDistanceLanes(f.crossAxis, x, y));
    return 0.5 * (1.0 + PlatformCosDeg(AsFloat(scale * d)) * PlatformCosDeg(AsFloat(scale * e)));
  } else if constexpr (kPattern == ToningPattern::kRings) {
    const V4 dx = double(f.centerX) - x, dy = double(f.centerY) - y;
    const V4 r = AsFloat(Sqrt(dx * dx + dy * dy));
    return 0.5 * (1.0 + PlatformCosDeg(AsFloat(scale * r)));
  } else {
    const V4 t = ATan2Deg(double(f.centerY) - y, double(f.centerX) - x);
    return 0.5 * (1.0 - PlatformCosDeg(360.0 * (double(f.angle) + t) / double(f.sectorWidth)));
  }
}

DEGREE_MATH_INLINE U4 ToneLanes(const ToningFrame& f, V4 w, U4 argb) {
  const F4 a = __builtin_convertvector(double(f.left) * w, F4);
  const F4 b = __builtin_convertvector(double(f.right) * (1.0 - w), F4);
  U4 out = argb & 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    const int shift = 16 - 8 * c;
    const F4 p = __builtin_convertvector(S4(argb >> shift & 255u), F4);
    const F4 v = p - a * f.leftTone[size_t(c)] - b * f.rightTone[size_t(c)];
    // Limited before the conversion, so that no lane is out of the integer range; NaN gives 0.
    const F4 top = F4{} + 255.0f;
    const F4 limited = v > 0.0f ? (v < 255.0f ? v : top) : F4{};
    out |= U4(__builtin_convertvector(limited, S4)) << shift;
  }
  return out;
}

// Tones n pixels in place, four at a time; at(i) gives the lanes of positions i .. i + 3 (those
// at or beyond n are computed and dropped).
template <ToningPattern kPattern, class At>
DEGREE_MATH_INLINE void ToneRunOf(const ToningFrame& f, At at, uint32_t* argb, size_t n) {
  for (size_t i = 0; i < n; i += 4) {
    const size_t lanes = n - i < 4 ? n - i : 4;
    V4 x, y;
    at(i, lanes, x, y);
    U4 in{};
    std::memcpy(&in, argb + i, lanes * sizeof(uint32_t));
    const U4 out = ToneLanes(f, WeightLanes<kPattern>(f, x, y), in);
    std::memcpy(argb + i, &out, lanes * sizeof(uint32_t));
  }
}

template <class At>
DEGREE_MATH_INLINE void ToneRun(const ToningFrame& f, At at, uint32_t* argb, size_t n) {
  switch (f.pattern) {
    case ToningPattern::kBands:
      return ToneRunOf<ToningPattern::kBands>(f, at, argb, n);
    case ToningPattern::kChecks:
      return ToneRunOf<ToningPattern::kChecks>(f, at, argb, n);
    case ToningPattern::kRings:
      return ToneRunOf<ToningPattern::kRings>(f, at, argb, n);
    case ToningPattern::kSectors:
      return ToneRunOf<ToningPattern::kSectors>(f, at, argb, n);
  }
}

// Whole pixels (x0, y0) + i * (stepX, stepY).
struct LineAt {
  int x0, y0, stepX, stepY;
  DEGREE_MATH_INLINE void operator()(size_t i, size_t, V4& x, V4& y) const {
    const V4 k = double(i) + V4{0, 1, 2, 3};
    x = double(x0) + k * double(stepX);
    y = double(y0) + k * double(stepY);
  }
};

// The scan positions (u, v[i]) of a preview column.
struct ScanColumnAt {
  float u;
  const float* v;
  DEGREE_MATH_INLINE void operator()(size_t i, size_t lanes, V4& x, V4& y) const {
    x = Splat(u);
    y = Lanes(v + i, lanes);
  }
};

LUMORA_VECTOR_CLONES void ToneLine(const ToningFrame& f, LineAt at, uint32_t* argb, size_t n) { ToneRun(f, at, argb, n); }

LUMORA_VECTOR_CLONES void ToneScanColumn(const ToningFrame& f, ScanColumnAt at, uint32_t* argb, size_t n) {
  ToneRun(f, at, argb, n);
}
}  // namespace

void PartialToningColour::Column(int x, uint32_t* argb, int h) const {
  if (h > 0) ToneLine(f, {x, 0, 0, 1}, argb, size_t(h));
}

void PartialToningColour::Row(int y, uint32_t* row, int w) const {
  if (w > 0) ToneLine(f, {0, y, 1, 0}, row, size_t(w));
}

void PartialToningColour::Column(float u, const float* v, size_t count, uint32_t* argb) const {
  ToneScanColumn(f, {u, v}, argb, count);
}
