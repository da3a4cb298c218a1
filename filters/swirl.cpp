#include "filters/swirl.h"

#include <cmath>

#include "filters/degree_math.h"
#include "filters/mirrored_rows.h"

using namespace degree_math;

SwirlParams SwirlStart(int maxX, int maxY) { return {maxX / 2, maxY / 2, 30.0f, 10}; }

float SwirlRadialStep(int maxX, int maxY) {
  const double d = std::sqrt(double(maxX) * maxX + double(maxY) * maxY);
  if (!(d > 0)) return 0.0f;
  return float(180 / (d / 2));
}

SwirlMapping MakeSwirlMapping(const SwirlParams& p, int maxX, int maxY, float k) {
  return {p.centerX, p.centerY, maxX, maxY, k, 2.0 * double(p.strength), p.falloff};
}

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
DEGREE_MATH_INLINE void SourcesLoop(const SwirlMapping& m, float x, const float* y, size_t count, SourcePos* out) {
  for (size_t i = 0; i < count; i += 4) {
    const size_t lanes = count - i < 4 ? count - i : 4;
    TurnedSources<kWholeN>(m, PolarOf<kWholeN>(m, Splat(x), Lanes(y + i, lanes)), int(lanes),
                           [&](int l, SourcePos s) { out[i + size_t(l)] = s; });
  }
}
// Rows cy + b and cy - b of a column have the same squared distance, so the same r and w, and
// directions ATan2(b, a) and ATan2(-b, a) = -ATan2(b, a) (the arc tangent is odd in y).
template <bool kWholeN>
DEGREE_MATH_INLINE void ColumnLoop(const SwirlMapping& m, int x, int y0, int y1, SourcePos* out) {
  thread_local MirroredRows pairs;
  pairs.Of(m.centerY, m.maxY, y0, y1);
  const size_t n = pairs.rows.size();
  for (size_t i = 0; i < n; i += 4) {
    const int lanes = n - i < 4 ? int(n - i) : 4;
    const int* rows = pairs.rows.data() + i;
    const int* mirrors = pairs.mirrors.data() + i;
    const Polar p = PolarOf<kWholeN>(m, Splat(double(x)), Lanes(rows, size_t(lanes)));
    TurnedSources<kWholeN>(m, p, lanes, [&](int l, SourcePos s) { out[rows[l]] = s; });
    if (!pairs.AnyMirror(i, lanes)) continue;
    TurnedSources<kWholeN>(m, {p.r, -p.theta0, p.w}, lanes, [&](int l, SourcePos s) {
      if (mirrors[l] >= 0) out[mirrors[l]] = s;
    });
  }
}

// The entry points of the lanes, in one copy per processor kind and kind of exponent.
LUMORA_VECTOR_CLONES void SourcesOf(const SwirlMapping& m, float x, const float* y, size_t count, SourcePos* out) {
  SourcesLoop<true>(m, x, y, count, out);
}
LUMORA_VECTOR_CLONES void SourcesOfRealN(const SwirlMapping& m, float x, const float* y, size_t count,
                                         SourcePos* out) {
  SourcesLoop<false>(m, x, y, count, out);
}
LUMORA_VECTOR_CLONES void ColumnSourcesOf(const SwirlMapping& m, int x, int y0, int y1, SourcePos* out) {
  ColumnLoop<true>(m, x, y0, y1, out);
}
LUMORA_VECTOR_CLONES void ColumnSourcesOfRealN(const SwirlMapping& m, int x, int y0, int y1, SourcePos* out) {
  ColumnLoop<false>(m, x, y0, y1, out);
}
}  // namespace

SourcePos SwirlSource(const SwirlMapping& m, float x, float y) {
  SourcePos s;
  SwirlSources(m, x, &y, 1, &s);
  return s;
}

void SwirlSources(const SwirlMapping& m, float x, const float* y, size_t count, SourcePos* out) {
  m.wholeN ? SourcesOf(m, x, y, count, out) : SourcesOfRealN(m, x, y, count, out);
}

void SwirlColumnSources(const SwirlMapping& m, int x, int y0, int y1, SourcePos* out) {
  m.wholeN ? ColumnSourcesOf(m, x, y0, y1, out) : ColumnSourcesOfRealN(m, x, y0, y1, out);
}
