#include "filters/swirl_lanes.h"

#include "filters/degree_math.h"
#include "filters/lane_driver.h"

using namespace degree_math;

// Every step in double; r, theta, xs and ys rounded to float32 where they are held. Four target
// points per call, one per lane.
namespace {
// Steps 1 to 3 of the mapping: distance, direction and turning weight of the target points.
struct Polar {
  V4 r, theta0, w;
};

DEGREE_MATH_INLINE V4 WeightBase(const SwirlMapping& m, V4 r) { return 0.5 * (1.0 + CosDeg(double(m.k) * r)); }

// base^n by plain repeated squaring: within 2n ulps of PowWhole's, which is within half an ulp.
DEGREE_MATH_INLINE V4 QuickPowWhole(V4 base, int n) {
  V4 result = Splat(1.0);
  for (; n > 0; n >>= 1) {
    if (n & 1) result *= base;
    if (n > 1) base *= base;
  }
  return result;
}

// kWholeN: the swirl's whole exponent, first by QuickPowWhole (see TurnedSources); otherwise the
// C library's pow of a base kept at or above 0.
template <bool kWholeN>
DEGREE_MATH_INLINE Polar PolarOf(const SwirlMapping& m, V4 x, V4 y) {
  const V4 dx = double(m.centerX) - x, dy = double(m.centerY) - y;
  const V4 r = AsFloat(Sqrt(dx * dx + dy * dy));
  const V4 theta0 = ATan2Deg(y - double(m.centerY), x - double(m.centerX));
  const V4 base = WeightBase(m, r);
  if constexpr (kWholeN) return {r, theta0, QuickPowWhole(base, m.n)};
  return {r, theta0, PowLanes(Select(base > 0.0, base, V4{}), m.realN)};
}

// Steps 4 to 6: the turned points, clamped into the picture; the casts truncate. The turned
// angle is held as float32, so a weight a few ulps off still gives its bits wherever the sum lies
// farther than kSure from a float32 rounding boundary (the weight's error moves it by less than
// 1e-11 degrees); a group with a lane nearer takes PowWhole's weight.
// store(i, source) for the lanes i < count.
template <bool kWholeN, class Store>
DEGREE_MATH_INLINE void TurnedSources(const SwirlMapping& m, const Polar& p, int count, const Store& store) {
  V4 sum = p.theta0 + m.twoS * p.w;
  if constexpr (kWholeN) {
    constexpr double kSure = 1e-9;
    const I4 unsure = Bits(AsFloat(sum - kSure)) != Bits(AsFloat(sum + kSure));
    if (__builtin_expect(unsure[0] | unsure[1] | unsure[2] | unsure[3], 0))
      sum = p.theta0 + m.twoS * PowWhole(WeightBase(m, p.r), m.n);
  }
  const V4 theta = AsFloat(sum);
  V4 sinTheta, cosTheta;
  SinCosDeg(theta, sinTheta, cosTheta);
  const I4 xs = __builtin_convertvector(ClampToPicture(double(m.centerX) + cosTheta * p.r, m.maxX), I4);
  const I4 ys = __builtin_convertvector(ClampToPicture(double(m.centerY) + sinTheta * p.r, m.maxY), I4);
  for (int i = 0; i < count; ++i) store(i, SourcePos{int(xs[i]), int(ys[i])});
}

template <bool kWholeN>
DEGREE_MATH_INLINE void PointSources(const SwirlMapping& m, float x, const float* y, size_t count, SourcePos* out) {
  lane_driver::Points(x, y, count, out, [&](V4 px, V4 py, int lanes, const auto& store) __attribute__((always_inline)) {
    TurnedSources<kWholeN>(m, PolarOf<kWholeN>(m, px, py), lanes, store);
  });
}
// Rows cy + b and cy - b of a column have the same squared distance, so the same r and w, and
// directions ATan2(b, a) and ATan2(-b, a) = -ATan2(b, a) (the arc tangent is odd in y).
template <bool kWholeN>
DEGREE_MATH_INLINE void ColumnSources(const SwirlMapping& m, int x, int y0, int y1, SourcePos* out) {
  lane_driver::MirroredColumn(m.centerY, m.maxY, x, y0, y1, out,
                              [&](V4 px, V4 py, int lanes, bool anyMirror, const auto& store, const auto& storeMirror)
                                  __attribute__((always_inline)) {
                                    const Polar p = PolarOf<kWholeN>(m, px, py);
                                    TurnedSources<kWholeN>(m, p, lanes, store);
                                    if (anyMirror) TurnedSources<kWholeN>(m, {p.r, -p.theta0, p.w}, lanes, storeMirror);
                                  });
}
}  // namespace

SourcePos SwirlSource(const SwirlMapping& m, float x, float y) {
  SourcePos s;
  SwirlSources(m, x, &y, 1, &s);
  return s;
}

// The entry points of the lanes, in one copy per processor kind and kind of exponent: one
// function holding both kinds runs the fractional exponent's columns at half the speed.
namespace {
LUMORA_VECTOR_CLONES void SourcesOf(const SwirlMapping& m, float x, const float* y, size_t count, SourcePos* out) {
  PointSources<true>(m, x, y, count, out);
}
LUMORA_VECTOR_CLONES void SourcesOfRealN(const SwirlMapping& m, float x, const float* y, size_t count,
                                         SourcePos* out) {
  PointSources<false>(m, x, y, count, out);
}
LUMORA_VECTOR_CLONES void ColumnSourcesOf(const SwirlMapping& m, int x, int y0, int y1, SourcePos* out) {
  ColumnSources<true>(m, x, y0, y1, out);
}
LUMORA_VECTOR_CLONES void ColumnSourcesOfRealN(const SwirlMapping& m, int x, int y0, int y1, SourcePos* out) {
  ColumnSources<false>(m, x, y0, y1, out);
}
}  // namespace

void SwirlSources(const SwirlMapping& m, float x, const float* y, size_t count, SourcePos* out) {
  m.wholeN ? SourcesOf(m, x, y, count, out) : SourcesOfRealN(m, x, y, count, out);
}

void SwirlColumnSources(const SwirlMapping& m, int x, int y0, int y1, SourcePos* out) {
  m.wholeN ? ColumnSourcesOf(m, x, y0, y1, out) : ColumnSourcesOfRealN(m, x, y0, y1, out);
}
