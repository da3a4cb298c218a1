#include "filters/double_swirl.h"

#include <cmath>

#include "filters/mirrored_rows.h"
#include "platform/platform.h"

DoubleSwirlParams DoubleSwirlStart(int maxX, int maxY) {
  return {maxX / 2, maxY / 2, TruncToInt(0.25 * maxX), TruncToInt(0.75 * maxX), 30.0f, 10.0f};
}

void DoubleSwirlCentresFromSlider(DoubleSwirlParams& p, float v) {
  // float32 arithmetic: the slider value times an integer column.
  p.leftX = TruncToInt(p.centerX - v * p.centerX);
  p.rightX = TruncToInt(p.centerX + v * p.centerX);
}

DoubleSwirlMapping MakeDoubleSwirlMapping(const DoubleSwirlParams& p, int maxX, int maxY) {
  DoubleSwirlMapping m;
  m.centerX = p.centerX;
  m.maxX = maxX;
  m.maxY = maxY;
  const double d2 = std::sqrt(double(p.centerX) * p.centerX + double(maxY) * maxY);
  m.identity = !(d2 > 0);
  const float k = m.identity ? 0.0f : float(180 / (d2 / 2));
  // A whole exponent takes the swirl's own power; any other the C library's pow.
  const bool whole = p.falloff == std::trunc(p.falloff) && p.falloff >= 0 && p.falloff <= 64;
  SwirlMapping side;
  side.centerY = p.centerY;
  side.maxX = maxX;
  side.maxY = maxY;
  side.k = k;
  side.wholeN = whole;
  side.n = whole ? int(p.falloff) : 0;
  side.realN = p.falloff;
  m.left = side;
  m.left.centerX = p.leftX;
  m.left.twoS = 2.0 * double(p.strength);
  m.right = side;
  m.right.centerX = p.rightX;
  m.right.twoS = -(2.0 * double(p.strength));  // sigma = -1: the other way round
  return m;
}

namespace {
// The pixel under (x, y), for the picture that stays as it is.
SourcePos Itself(const DoubleSwirlMapping& m, float x, float y) {
  auto clamp = [](float v, int hi) { return v > 0.0f ? (v < float(hi) ? int(v) : hi) : 0; };
  return {clamp(x, m.maxX), clamp(y, m.maxY)};
}
const SwirlMapping& SideOf(const DoubleSwirlMapping& m, float x) { return x < float(m.centerX) ? m.left : m.right; }
}  // namespace

SourcePos DoubleSwirlSource(const DoubleSwirlMapping& m, float x, float y) {
  if (m.identity) return Itself(m, x, y);
  return SwirlSource(SideOf(m, x), x, y);
}

void DoubleSwirlSources(const DoubleSwirlMapping& m, float x, const float* y, size_t count, SourcePos* out) {
  if (m.identity) {
    for (size_t i = 0; i < count; ++i) out[i] = Itself(m, x, y[i]);
    return;
  }
  SwirlSources(SideOf(m, x), x, y, count, out);
}

void DoubleSwirlColumnSources(const DoubleSwirlMapping& m, int x, int y0, int y1, SourcePos* out) {
  if (m.identity) {
    thread_local MirroredRows pairs;
    pairs.Of(m.left.centerY, m.maxY, y0, y1);
    for (size_t i = 0; i < pairs.rows.size(); ++i)
      for (int y : {pairs.rows[i], pairs.mirrors[i]})
        if (y >= 0) out[y] = {x, y};
    return;
  }
  SwirlColumnSources(SideOf(m, float(x)), x, y0, y1, out);
}
