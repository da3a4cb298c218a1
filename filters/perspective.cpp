#include "filters/perspective.h"

#include <algorithm>
#include <cmath>

#include "filters/frame.h"
#include "platform/platform.h"

float PerspectiveDepthFactor(float s1) { return float(1.0 + std::pow(3.0 * s1, 4.0)); }

float PerspectiveTiltFactor(float s2) {
  return s2 > 0.5f ? float(1.0 + std::pow(6.0 * (1.0 - s2), 4.0)) : float(1.0 + std::pow(6.0 * s2, 4.0));
}

int PerspectiveTiltSign(float s2) { return s2 > 0.5f ? -1 : 1; }

int PerspectiveVanishingSpan(float s3, int maxX) { return TruncToInt(2 * maxX * s3); }

PerspectiveMapping MakePerspectiveMapping(const PerspectiveParams& p, int maxX, int maxY) {
  PerspectiveMapping m;
  m.centerX = (maxX + 1) / 2;
  m.centerY = (maxY + 1) / 2;
  m.maxX = maxX;
  m.maxY = maxY;
  m.depthDivisor = std::max(1, maxY);
  m.depthFactor = PerspectiveDepthFactor(p.depth);
  m.tiltFactor = PerspectiveTiltFactor(p.tilt);
  m.tiltSign = PerspectiveTiltSign(p.tilt);
  m.vanishingSpan = PerspectiveVanishingSpan(p.vanishing, maxX);
  m.light = p.light;
  return m;
}

PerspectiveRowMap PerspectiveRowOf(const PerspectiveMapping& m, float y) {
  PerspectiveRowMap r;
  // The plane compressed (and with TiltSign -1 flipped) about the centre row.
  const float sy = m.centerY + m.tiltSign * m.tiltFactor * (y - m.centerY);
  // sy must lie above 0 (row 0 itself shows nothing); NaN fails both tests.
  r.visible = sy > 0.0f && sy <= float(m.maxY);
  if (!r.visible) return r;
  r.row = int(sy);
  // Depth of the row: 0 at the bottom source row, 1 at the top one.
  const float t = (m.maxY - sy) / m.depthDivisor;
  r.atDepth = t == m.depthFactor;
  r.shift = m.vanishingSpan * t / (2.0f * m.depthFactor);
  r.widen = m.depthFactor / (m.depthFactor - t);
  r.light = (1.0f - m.light) + m.light * sy / m.depthDivisor;
  return r;
}

std::array<uint8_t, 256> PerspectiveLightTable(float light) {
  std::array<uint8_t, 256> table;
  for (uint32_t c = 0; c < 256; ++c) table[c] = uint8_t(uint32_t(float(c) * light));
  return table;
}

PerspectiveBand PerspectiveResultBand(const PerspectiveMapping& m) {
  int first = TruncToInt(m.centerY - (m.centerY * m.tiltSign) / m.tiltFactor);
  // A flipped plane on a low picture (CenterY / TiltFactor below 1) would truncate back onto the
  // centre row and leave no result at all; one row past it gives two, as the upright plane has.
  if (m.tiltSign < 0 && first == m.centerY && m.centerY >= 1) first = m.centerY + 1;
  PerspectiveBand band;
  // A picture one row high has CenterY 0: it keeps one (empty) row.
  band.height = std::max(1, 2 * std::abs(m.centerY - first));
  band.firstRow = m.tiltSign < 0 ? first - band.height : first;
  return band;
}
