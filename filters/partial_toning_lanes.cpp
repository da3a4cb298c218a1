#include "filters/partial_toning_lanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "filters/axis_distance_lanes.h"
#include "filters/degree_math.h"

// The weight and the toning on four-lane degree math (degree_math.h), for single points and whole
// runs of pixels alike: each lane depends only on its own point, so every path gives the same
// bits. The types are those of the plain formula: distances and float products held as float32
// (a product of two floats is exact in double, so rounding it to float32 gives the float
// product), the rest double; the degree functions round their argument to radians as the
// platform's do. The C library's functions one point at a time would take most of a render.
namespace {
using namespace degree_math;
using F8 = float __attribute__((vector_size(32)));
using U8 = uint32_t __attribute__((vector_size(32)));
using S8 = int32_t __attribute__((vector_size(32)));
#define INLINE_LAMBDA __attribute__((always_inline))

// The weight in two steps, so that a run can take each step over many points before the next:
// one point's work is a long chain of dependent steps, and the processor overlaps the chains of
// neighbouring points only when a loop's body is short. First the argument(s) of the cosine in
// degrees (checks: one per axis) ...
template <ToningPattern kPattern>
DEGREE_MATH_INLINE void ArgumentsOf(const ToningFrame& f, V4 x, V4 y, V4& first, V4& second) {
  const double scale = f.scale;
  if constexpr (kPattern == ToningPattern::kBands) {
    first = AsFloat(scale * AsFloat(AxisDistanceLanes(f.axis, x, y)));
  } else if constexpr (kPattern == ToningPattern::kChecks) {
    first = AsFloat(scale * AsFloat(AxisDistanceLanes(f.axis, x, y)));
    second = AsFloat(scale * AsFloat(AxisDistanceLanes(f.crossAxis, x, y)));
  } else if constexpr (kPattern == ToningPattern::kRings) {
    const V4 dx = double(f.centerX) - x, dy = double(f.centerY) - y;
    first = AsFloat(scale * AsFloat(Sqrt(dx * dx + dy * dy)));
  } else {
    // k * |t| for 360 * (PatternAngle + t) / SectorWidth, t = ATan2Deg(..), with both divisions
    // made multiplications, by 180 / pi and by k = 360 / SectorWidth (a whole number: the widths
    // divide 360), and t itself, for its sign. Divisions take most of the sectors' time; each
    // product lies within half an ulp of its quotient, which moves a weight by less than 1e-13.
    const V4 t = ATan2Radians(double(f.centerY) - y, double(f.centerX) - x) * (1 / kRadPerDeg);
    first = Abs(t) * (360.0 / f.sectorWidth);
    second = t;
  }
}

// ... then the weight. Sectors: cos(ka + kt) with sin(kt) = sign(t) * sin(k|t|); `mirrored` is the
// weight at the angle -t.
DEGREE_MATH_INLINE V4 SectorWeights(const ToningFrame& f, V4 first, V4 t, V4& mirrored) {
  V4 sine;
  const V4 cosine = WeightCosDeg<true>(first, &sine);
  sine = FromBits(Bits(sine) ^ SignBit(t));
  const V4 c = f.sectorCos * cosine, s = f.sectorSin * sine;
  mirrored = 0.5 * (1.0 - (c + s));
  return 0.5 * (1.0 - (c - s));
}

template <ToningPattern kPattern, bool kNear>
DEGREE_MATH_INLINE V4 WeightOf(const ToningFrame& f, V4 first, V4 second) {
  if constexpr (kPattern == ToningPattern::kChecks) {
    return 0.5 * (1.0 + WeightCosDeg<kNear>(first) * WeightCosDeg<kNear>(second));
  } else if constexpr (kPattern == ToningPattern::kSectors) {
    V4 mirrored;
    return SectorWeights(f, first, second, mirrored);
  } else {
    return 0.5 * (1.0 + WeightCosDeg<kNear>(first));
  }
}

// The strengths a = float(left * w) and b = float(right * (1 - w)) of `lanes` points.
DEGREE_MATH_INLINE void StoreStrengths(const ToningFrame& f, V4 w, size_t lanes, float* a, float* b) {
  const F4 wa = __builtin_convertvector(double(f.left) * w, F4);
  const F4 wb = __builtin_convertvector(double(f.right) * (1.0 - w), F4);
  if (lanes == 4) {
    std::memcpy(a, &wa, sizeof wa);
    std::memcpy(b, &wb, sizeof wb);
  } else {
    for (size_t l = 0; l < lanes; ++l) {
      a[l] = wa[l];
      b[l] = wb[l];
    }
  }
}

// The strengths of the points at(i), i in [begin, end).
template <ToningPattern kPattern, bool kNear, class At>
DEGREE_MATH_INLINE void StrengthsOf(const ToningFrame& f, const At& at, size_t begin, size_t end, float* a,
                                    float* b) {
  constexpr size_t kGroups = 16;  // of four points
  V4 first[kGroups], second[kGroups] = {};
  for (size_t chunk = begin; chunk < end; chunk += 4 * kGroups) {
    const size_t count = std::min(end - chunk, 4 * kGroups), groups = (count + 3) / 4;
    for (size_t g = 0; g < groups; ++g) {
      V4 x, y;
      at(chunk + 4 * g, std::min<size_t>(4, count - 4 * g), x, y);
      ArgumentsOf<kPattern>(f, x, y, first[g], second[g]);
    }
    for (size_t g = 0; g < groups; ++g) {
      const size_t i = chunk + 4 * g;
      StoreStrengths(f, WeightOf<kPattern, kNear>(f, first[g], second[g]), std::min<size_t>(4, count - 4 * g), a + i,
                     b + i);
    }
  }
}

// TonePixel on n pixels in place, eight at a time, from their strengths.
DEGREE_MATH_INLINE void ToneAll(const ToningFrame& f, const float* a, const float* b, uint32_t* argb, size_t n) {
  const auto eight = [&](U8 in, F8 wa, F8 wb) INLINE_LAMBDA {
    U8 out = in & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * c;
      const F8 p = __builtin_convertvector(S8(in >> shift & 255u), F8);
      const F8 v = p - wa * f.leftTone[size_t(c)] - wb * f.rightTone[size_t(c)];
      // Limited before the conversion, so that no lane is out of the integer range; NaN gives 0.
      const F8 limited = v > 0.0f ? (v < 255.0f ? v : F8{} + 255.0f) : F8{};
      out |= U8(__builtin_convertvector(limited, S8)) << shift;
    }
    return out;
  };
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    U8 in;
    F8 wa, wb;
    std::memcpy(&in, argb + i, sizeof in);
    std::memcpy(&wa, a + i, sizeof wa);
    std::memcpy(&wb, b + i, sizeof wb);
    const U8 out = eight(in, wa, wb);
    std::memcpy(argb + i, &out, sizeof out);
  }
  if (i < n) {
    U8 in{};
    F8 wa{}, wb{};
    for (size_t l = 0; l < n - i; ++l) {
      in[l] = argb[i + l];
      wa[l] = a[i + l];
      wb[l] = b[i + l];
    }
    const U8 out = eight(in, wa, wb);
    for (size_t l = 0; l < n - i; ++l) argb[i + l] = out[l];
  }
}

// The points of a run: at(i, lanes, x, y) gives the positions of points i .. i + lanes - 1 in the
// lanes (the others are computed and dropped).
// Whole pixels (x0, y0) + i * (stepX, stepY), one of the steps 1 and the other 0.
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

// Whether every argument of the cosine stays inside the lanes' reduction for points no farther
// than `distance` from the centre (with a wide margin for the roundings of distances).
bool NearArguments(const ToningFrame& f, double distance) {
  const double degrees = f.pattern == ToningPattern::kSectors
                             ? 360.0 * 180.0 / f.sectorWidth
                             : std::fabs(double(f.scale)) * (2 * distance + 2);
  return degrees * kRadPerDeg < kMaxReducedRadians / 2;
}

double DistanceFromCentre(const ToningFrame& f, double x, double y) {
  return std::hypot(x - f.centerX, y - f.centerY);
}

// NearArguments for the points of a straight run from (x0, y0) to (x1, y1).
bool NearRun(const ToningFrame& f, double x0, double y0, double x1, double y1) {
  return NearArguments(f, std::max(DistanceFromCentre(f, x0, y0), DistanceFromCentre(f, x1, y1)));
}

// to[i] = from[sum - i] for i in [begin, end), for the strengths of mirrored points.
void CopyMirrored(const float* fromA, const float* fromB, int64_t sum, int64_t begin, int64_t end, float* toA,
                  float* toB) {
  for (int64_t i = begin; i < end; ++i) {
    toA[i] = fromA[sum - i];
    toB[i] = fromB[sum - i];
  }
}

template <ToningPattern kPattern, class At>
DEGREE_MATH_INLINE void StrengthsOf(const ToningFrame& f, bool near, const At& at, size_t begin, size_t end,
                                    float* a, float* b) {
  if (near)
    StrengthsOf<kPattern, true>(f, at, begin, end, a, b);
  else
    StrengthsOf<kPattern, false>(f, at, begin, end, a, b);
}

template <class At>
DEGREE_MATH_INLINE void StrengthsOf(const ToningFrame& f, bool near, const At& at, size_t begin, size_t end,
                                    float* a, float* b) {
  switch (f.pattern) {
    case ToningPattern::kBands:
      return StrengthsOf<ToningPattern::kBands>(f, near, at, begin, end, a, b);
    case ToningPattern::kChecks:
      return StrengthsOf<ToningPattern::kChecks>(f, near, at, begin, end, a, b);
    case ToningPattern::kRings:
      return StrengthsOf<ToningPattern::kRings>(f, near, at, begin, end, a, b);
    case ToningPattern::kSectors:
      return StrengthsOf<ToningPattern::kSectors>(f, near, at, begin, end, a, b);
  }
}

// Up to three runs of points [begin, end) of a line. The strengths of all runs are taken in one
// loop, so that the compiler makes one copy of the long inlined work, not one per run.
struct Runs {
  size_t begin[3], end[3];
  int count = 0;
  void Add(size_t from, size_t to) {
    begin[count] = from;
    end[count++] = to;
  }
};

template <class At>
DEGREE_MATH_INLINE void StrengthsOf(const ToningFrame& f, bool near, const At& at, const Runs& runs, float* a,
                                    float* b) {
  for (int r = 0; r < runs.count; ++r) StrengthsOf(f, near, at, runs.begin[r], runs.end[r], a, b);
}

// The strengths of a line of n whole pixels. `centre` is the centre's coordinate along the line
// when points i and 2 * centre - i of the line share their work, else none: rings on any line
// have the same weight there (the squares of the differences are equal), so those in front of
// the centre that have their mirror point on the line take its strengths; sectors along a
// column have the angle t at one and -t at the other, bit for bit, and the weights of both come
// from one angle.
DEGREE_MATH_INLINE void LineStrengths(const ToningFrame& f, LineAt at, std::optional<int64_t> centre, size_t n, float* a, float* b) {
  const double last = double(n - 1);
  const bool near = NearRun(f, at.x0, at.y0, at.x0 + last * at.stepX, at.y0 + last * at.stepY);
  // The mirrored points [m0, c).
  const int64_t c = centre.value_or(0), m0 = std::max<int64_t>(0, 2 * c - int64_t(n - 1));
  const bool mirrored = centre && m0 < c && c < int64_t(n);
  const bool sectors = f.pattern == ToningPattern::kSectors;
  Runs runs;
  if (mirrored && sectors) {
    runs.Add(0, size_t(m0));
    runs.Add(size_t(c), size_t(c) + 1);
    runs.Add(size_t(2 * c - m0 + 1), n);
  } else if (mirrored) {
    runs.Add(0, size_t(m0));
    runs.Add(size_t(c), n);
  } else {
    runs.Add(0, n);
  }
  StrengthsOf(f, near, at, runs, a, b);
  if (mirrored && sectors) {
    // The points c + 1 + j and their mirror points c - 1 - j (angle -t) from one angle each.
    const size_t pairs = size_t(c - m0);
    for (size_t j = 0; j < pairs; j += 4) {
      const size_t lanes = std::min<size_t>(4, pairs - j);
      V4 x, y, first, t, mirroredWeights;
      at(size_t(c) + 1 + j, lanes, x, y);
      ArgumentsOf<ToningPattern::kSectors>(f, x, y, first, t);
      StoreStrengths(f, SectorWeights(f, first, t, mirroredWeights), lanes, a + c + 1 + j, b + c + 1 + j);
      float ma[4], mb[4];
      StoreStrengths(f, mirroredWeights, 4, ma, mb);
      for (size_t l = 0; l < lanes; ++l) {
        a[size_t(c) - 1 - j - l] = ma[l];
        b[size_t(c) - 1 - j - l] = mb[l];
      }
    }
  } else if (mirrored) {
    CopyMirrored(a, b, 2 * c, m0, c, a, b);
  }
}

// The mirror line of a column's pattern, if it has one.
std::optional<int64_t> ColumnMirror(const ToningFrame& f) {
  if (f.pattern == ToningPattern::kRings || f.pattern == ToningPattern::kSectors) return f.centerY;
  return std::nullopt;
}

LUMORA_VECTOR_CLONES void ToneLine(const ToningFrame& f, LineAt at, std::optional<int64_t> centre, uint32_t* argb,
                                   size_t n, float* a, float* b) {
  LineStrengths(f, at, centre, n, a, b);
  ToneAll(f, a, b, argb, n);
}

// Column x and column 2 * centerX - x of n pixels. Bands, checks and rings are the same at a point
// and at its mirror image through the centre, bit for bit: every difference from the centre
// changes its sign only, and the axis distance and the radius are those of the negated
// differences. So row y of the second column takes the strengths of row 2 * centerY - y of the
// first where that row exists.
LUMORA_VECTOR_CLONES void ToneColumnPair(const ToningFrame& f, int x, uint32_t* argb, uint32_t* mirror, size_t n,
                                         float* a, float* b, float* ma, float* mb) {
  LineStrengths(f, {x, 0, 0, 1}, ColumnMirror(f), n, a, b);
  const int64_t sum = 2 * int64_t(f.centerY);
  const size_t lo = size_t(std::clamp<int64_t>(sum - int64_t(n) + 1, 0, int64_t(n)));
  const size_t hi = size_t(std::clamp<int64_t>(sum + 1, int64_t(lo), int64_t(n)));
  const LineAt partner{int(2 * int64_t(f.centerX) - x), 0, 0, 1};
  const bool near = NearRun(f, partner.x0, 0, partner.x0, double(n - 1));
  Runs runs;
  runs.Add(0, lo);
  runs.Add(hi, n);
  StrengthsOf(f, near, partner, runs, ma, mb);
  CopyMirrored(a, b, sum, int64_t(lo), int64_t(hi), ma, mb);
  ToneAll(f, a, b, argb, n);
  ToneAll(f, ma, mb, mirror, n);
}

LUMORA_VECTOR_CLONES void ToneScanColumn(const ToningFrame& f, ScanColumnAt at, uint32_t* argb, size_t n, float* a,
                                         float* b) {
  const auto [low, high] = std::minmax_element(at.v, at.v + n);
  const bool near = NearRun(f, at.u, *low, at.u, *high);
  StrengthsOf(f, near, at, 0, n, a, b);
  ToneAll(f, a, b, argb, n);
}

template <ToningPattern kPattern>
DEGREE_MATH_INLINE double WeightAt(const ToningFrame& f, float x, float y) {
  V4 first, second{};
  ArgumentsOf<kPattern>(f, Splat(x), Splat(y), first, second);
  return WeightOf<kPattern, false>(f, first, second)[0];
}

LUMORA_VECTOR_CLONES double WeightAt(const ToningFrame& f, float x, float y) {
  switch (f.pattern) {
    case ToningPattern::kBands:
      return WeightAt<ToningPattern::kBands>(f, x, y);
    case ToningPattern::kChecks:
      return WeightAt<ToningPattern::kChecks>(f, x, y);
    case ToningPattern::kRings:
      return WeightAt<ToningPattern::kRings>(f, x, y);
    case ToningPattern::kSectors:
      return WeightAt<ToningPattern::kSectors>(f, x, y);
  }
  return 0;
}

// Room for the strengths of a run, per thread.
std::pair<float*, float*> StrengthRoom(size_t n) {
  thread_local std::vector<float> a, b;
  if (a.size() < n) {
    a.resize(n);
    b.resize(n);
  }
  return {a.data(), b.data()};
}
}  // namespace

double ToneWeight(const ToningFrame& f, float x, float y) { return WeightAt(f, x, y); }

void PartialToningColour::ChangeColumn(int x, uint32_t* argb, int h) const {
  if (h <= 0) return;
  const auto [a, b] = StrengthRoom(size_t(h));
  ToneLine(f, {x, 0, 0, 1}, ColumnMirror(f), argb, size_t(h), a, b);
}

void PartialToningColour::ChangeRow(int y, uint32_t* row, int w) const {
  if (w <= 0) return;
  const auto [a, b] = StrengthRoom(size_t(w));
  ToneLine(f, {0, y, 1, 0}, f.pattern == ToningPattern::kRings ? std::optional<int64_t>(f.centerX) : std::nullopt, row,
           size_t(w), a, b);
}

int64_t PartialToningColour::ColumnPairSum() const {
  return f.pattern == ToningPattern::kSectors ? -1 : 2 * int64_t(f.centerX);
}

void PartialToningColour::ChangeColumnPair(int x, uint32_t* argb, uint32_t* mirror, int h) const {
  if (h <= 0) return;
  const auto [a, b] = StrengthRoom(2 * size_t(h));
  ToneColumnPair(f, x, argb, mirror, size_t(h), a, b, a + h, b + h);
}

void PartialToningColour::PatternColumn(float u, const float* v, size_t count, uint32_t* argb) const {
  if (count == 0) return;
  const auto [a, b] = StrengthRoom(count);
  ToneScanColumn(f, {u, v}, argb, count, a, b);
}
