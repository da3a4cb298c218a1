#include "filters/axis_distortion.h"

#include <cmath>

#include "filters/axis_lanes.h"
#include "filters/degree_math.h"
#include "platform/platform.h"

using namespace degree_math;

int AxisAmplitudeUnit(int maxX, int maxY) {
  const double cx = maxX / 2, cy = maxY / 2;
  return TruncToInt(std::sqrt(cx * cx + cy * cy) / 3.0);
}

float AxisAmplitude(int u, float v3) { return (-u) / 2 + v3 * u; }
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
  m.second = MakeAxisFrame(p.centerX, p.centerY, float(p.angle + 90.0));
  m.n2x = float(CosDeg(p.angle));
  m.n2y = float(SinDeg(p.angle));
  return m;
}

// Every step in double; distances and shifted positions rounded to float32 where they are held,
// f * d the float32 product. The sine rounds its argument to radians as the platform's does
// (degree_math.h). Four target points per call, one per lane.
namespace {
// a * SinDeg(f * d) for the distances d of the points from the axis of `frame`.
DEGREE_MATH_INLINE V4 Shift(const AxisWaveMapping& m, const AxisFrame& frame, V4 x, V4 y) {
  const V4 d = AsFloat(AxisDistanceLanes(frame, x, y));
  return m.a * PlatformSinDeg(AsFloat(m.f * d));
}

LUMORA_VECTOR_CLONES void SourcesOf(const AxisWaveMapping& m, float x, const float* y, size_t count,
                                    SourcePos* out) {
  for (size_t i = 0; i < count; i += 4) {
    const size_t lanes = count - i < 4 ? count - i : 4;
    const V4 px = Splat(x), py = Lanes(y + i, lanes);
    const V4 w1 = Shift(m, m.first, px, py);
    V4 xs = ClampToPicture(px + w1 * m.n1x, m.maxX), ys = ClampToPicture(py + w1 * m.n1y, m.maxY);
    if (m.twoAxes) {
      const V4 w2 = Shift(m, m.second, px, py);
      xs = ClampToPicture(xs + w2 * m.n2x, m.maxX);
      ys = ClampToPicture(ys + w2 * m.n2y, m.maxY);
    }
    const I4 sx = __builtin_convertvector(xs, I4), sy = __builtin_convertvector(ys, I4);
    for (size_t l = 0; l < lanes; ++l) out[i + l] = {int(sx[l]), int(sy[l])};
  }
}
}  // namespace

SourcePos AxisWaveSource(const AxisWaveMapping& m, float x, float y) {
  SourcePos s;
  SourcesOf(m, x, &y, 1, &s);
  return s;
}

void AxisWaveSources(const AxisWaveMapping& m, float x, const float* y, size_t count, SourcePos* out) {
  SourcesOf(m, x, y, count, out);
}
