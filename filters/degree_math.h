// Degree functions on four lanes of doubles at once, for the per-pixel work of the distortion
// filters. glibc evaluates sin, cos, atan2 and pow one value at a time and takes more time than
// the rest of a full render; these evaluate four lanes with the same instructions as one.
//
// Each lane depends only on its own inputs, so a value computed alone (broadcast into all lanes)
// is bit for bit the value computed beside any others: preview, render and lumora-batch agree.
// The kernels are the classic fdlibm polynomials; results lie within one to three units in the
// last place of the C library's, which only in exceedingly rare cases moves a value across the
// float32 rounding and the truncation that follow them in the filters.
//
// No fused multiply-add may change the rounding of these steps on one machine and not another;
// the build keeps floating-point contraction off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Everything here is inlined into its callers, so that the callers' target (see
// LUMORA_VECTOR_CLONES) decides the instructions.
#define DEGREE_MATH_INLINE inline __attribute__((always_inline))

// For the functions that run the lanes: one copy for AVX-512 processors (which convert lanes to
// integers and compare into masks in single instructions), one for AVX2 (four lanes in one
// register) and one for the baseline processor, chosen when the program starts. All give the same
// bits. Clang refuses four-lane values between functions of different targets even when inlined;
// its builds (the fuzzers) get the baseline copy only, and so do sanitizer builds, whose slow
// compiles would otherwise make all three (the release tests run the copy of the processor
// they run on).
#if defined(__clang__) || defined(__SANITIZE_ADDRESS__)
#define LUMORA_VECTOR_CLONES
#else
#define LUMORA_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif

namespace degree_math {

using V4 = double __attribute__((vector_size(32)));
using I4 = int64_t __attribute__((vector_size(32)));
using F4 = float __attribute__((vector_size(16)));

DEGREE_MATH_INLINE V4 Splat(double v) { return V4{v, v, v, v}; }

// Rounded to float32 and widened again, as a value held as float32. Widened lane by lane: GCC
// makes one instruction of that, but two halves and a shuffle of a vector conversion.
DEGREE_MATH_INLINE V4 AsFloat(V4 v) {
  const F4 f = __builtin_convertvector(v, F4);
  return V4{f[0], f[1], f[2], f[3]};
}

// Lane-wise choice: where m is set (all bits, from a comparison) a, else b.
DEGREE_MATH_INLINE V4 Select(I4 m, V4 a, V4 b) { return m ? a : b; }

DEGREE_MATH_INLINE I4 Bits(V4 v) {
  I4 b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
DEGREE_MATH_INLINE V4 FromBits(I4 b) {
  V4 v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}
DEGREE_MATH_INLINE V4 Abs(V4 v) { return FromBits(Bits(v) & (I4{} + INT64_MAX)); }
DEGREE_MATH_INLINE I4 SignBit(V4 v) { return Bits(v) & (I4{} + INT64_MIN); }

// Nearest whole number (ties to even), for |v| < 2^51.
inline constexpr double kShifter = 6755399441055744.0;  // 1.5 * 2^52
DEGREE_MATH_INLINE V4 RoundToWhole(V4 v) { return (v + kShifter) - kShifter; }

// The nearest whole number n of v, |v| < 2^51, and n modulo 4 in the low bits of quadrant: the
// sum v + 1.5 * 2^52 holds 2^51 + n in its last bits, and 2^51 is a multiple of 4. Cheaper than
// a conversion to integers, which takes one instruction per lane before AVX-512.
DEGREE_MATH_INLINE V4 RoundWithQuadrant(V4 v, I4& quadrant) {
  const V4 shifted = v + kShifter;
  quadrant = Bits(shifted);
  return shifted - kShifter;
}

// sin and cos of x + y on |x + y| <= pi / 4 (plus a little), y the tail of x.
DEGREE_MATH_INLINE V4 KernelSin(V4 x, V4 y) {
  const V4 z = x * x, v = z * x;
  const V4 r = 8.33333333332248946124e-03 +
               z * (-1.98412698298579493134e-04 +
                    z * (2.75573137070700676789e-06 + z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
  return x - ((z * (0.5 * y - v * r) - y) - v * -1.66666666666666324348e-01);
}
DEGREE_MATH_INLINE V4 KernelCos(V4 x, V4 y) {
  const V4 z = x * x;
  const V4 r = z * (4.16666666666666019037e-02 +
                    z * (-1.38888888888741095749e-03 +
                         z * (2.48015872894767294178e-05 +
                              z * (-2.75573143513906633035e-07 +
                                   z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
  const V4 hz = 0.5 * z, w = 1.0 - hz;
  return w + (((1.0 - w) - hz) + (z * r - x * y));
}

// v = hi + lo exactly, hi holding the upper 26 bits of v (Dekker's split), so that products of
// two his are exact.
DEGREE_MATH_INLINE void Split(V4 v, V4& hi, V4& lo) {
  const V4 t = v * 134217729.0;  // 2^27 + 1
  hi = t - (t - v);
  lo = v - hi;
}

// p + e = a * b exactly (Dekker's product, no fused multiply-add needed).
DEGREE_MATH_INLINE void TwoProduct(V4 a, V4 b, V4& p, V4& e) {
  V4 ah, al, bh, bl;
  Split(a, ah, al);
  Split(b, bh, bl);
  p = a * b;
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// The kernel each lane needs, cosine where useCos is set and sine elsewhere, evaluating only one
// of them when all lanes need the same (neighbouring points nearly always do).
DEGREE_MATH_INLINE V4 KernelOf(I4 useCos, V4 x, V4 tail) {
  if (!(useCos[0] | useCos[1] | useCos[2] | useCos[3])) return KernelSin(x, tail);
  if (useCos[0] & useCos[1] & useCos[2] & useCos[3]) return KernelCos(x, tail);
  return Select(useCos, KernelCos(x, tail), KernelSin(x, tail));
}

// The sine (cosine = false) or cosine of an angle reduced to x + tail in quadrant `quadrant`.
DEGREE_MATH_INLINE V4 SinOrCosOfReduced(bool cosine, V4 x, V4 tail, I4 quadrant) {
  const I4 swap = (quadrant & 1) != 0;
  const V4 v = KernelOf(cosine ? ~swap : swap, x, tail);
  const I4 negative = ((cosine ? quadrant + 1 : quadrant) & 2) != 0;
  return Select(negative, -v, v);
}

// Both of them.
DEGREE_MATH_INLINE void SinCosOfReduced(V4 x, V4 tail, I4 quadrant, V4& sine, V4& cosine) {
  const V4 s = KernelSin(x, tail), c = KernelCos(x, tail);
  const I4 swap = (quadrant & 1) != 0;
  const I4 negSin = (quadrant & 2) != 0, negCos = ((quadrant + 1) & 2) != 0;
  const V4 sv = Select(swap, c, s), cv = Select(swap, s, c);
  sine = Select(negSin, -sv, sv);
  cosine = Select(negCos, -cv, cv);
}

// An angle in degrees, |deg| < 2^40, as x + tail radians within +-45 degrees in quadrant
// `quadrant`. The reduction to +-45 degrees is exact; the step to radians multiplies by pi / 180
// in double-double.
DEGREE_MATH_INLINE void ReduceDeg(V4 deg, V4& x, V4& tail, I4& quadrant) {
  constexpr double kRadHi = 0x1.1df46a2529d39p-6;  // pi / 180 ...
  constexpr double kRadLo = 0x1.5c1d8becdd291p-62;  // ... and the rest
  const V4 q = RoundWithQuadrant(deg * (1.0 / 90.0), quadrant);
  const V4 rem = deg - q * 90.0;
  V4 hi, lo;
  TwoProduct(rem, Splat(kRadHi), hi, lo);
  lo += rem * kRadLo;
  x = hi + lo;
  tail = (hi - x) + lo;
}

// Sine and cosine of an angle in degrees, |deg| < 2^40.
DEGREE_MATH_INLINE void SinCosDeg(V4 deg, V4& sinDeg, V4& cosDeg) {
  V4 x, tail;
  I4 quadrant;
  ReduceDeg(deg, x, tail, quadrant);
  SinCosOfReduced(x, tail, quadrant, sinDeg, cosDeg);
}

// The cosine alone, the same bits as SinCosDeg's.
DEGREE_MATH_INLINE V4 CosDeg(V4 deg) {
  V4 x, tail;
  I4 quadrant;
  ReduceDeg(deg, x, tail, quadrant);
  return SinOrCosOfReduced(true, x, tail, quadrant);
}

// The platform's SinDeg, CosDeg and TanDeg take the sine of deg * (pi / 180) rounded to a double
// first; near the zeros of the cosine, and for angles of many turns, that rounding moves the
// result by far more than an ulp of the exact degree value. The waves of the concentric and the
// axis distortions use these instead, which round the argument the same way and then reduce it
// by pi / 2 in three parts (Cody and Waite, as fdlibm for |x| < 2^19 pi / 2): within an ulp or so
// of the C library's sin, cos and tan of the same double. TanDeg(90) is then 1.6e16 as the
// platform's, never infinite.
inline constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;
inline constexpr double kMaxReducedRadians = 823549.0;  // 2^19 * pi / 2: fn times a part stays exact

// a + b = s + e exactly, whatever their sizes (Knuth's two-sum).
DEGREE_MATH_INLINE void TwoSum(V4 a, V4 b, V4& s, V4& e) {
  s = a + b;
  const V4 bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}

// x radians, |x| < kMaxReducedRadians, as y0 + y1 within +-pi / 4 in quadrant `quadrant`.
DEGREE_MATH_INLINE void ReduceRadians(V4 x, V4& y0, V4& y1, I4& quadrant) {
  const V4 fn = RoundWithQuadrant(x * 6.36619772367581382433e-01, quadrant);  // x * 2 / pi
  // x - fn * pi / 2, pi / 2 in three parts of 33 bits (products with fn exact) and a tail; the
  // first difference is exact, the others keep their rounding errors.
  const V4 r1 = x - fn * 1.57079632673412561417e+00;
  V4 r2, e2, r3, e3;
  TwoSum(r1, -(fn * 6.07710050630396597660e-11), r2, e2);
  TwoSum(r2, -(fn * 2.02226624871116645580e-21), r3, e3);
  const V4 tail = (e2 + e3) - fn * 8.47842766036889956997e-32;
  y0 = r3 + tail;
  y1 = (r3 - y0) + tail;
}

// Sine and cosine of x radians, |x| < kMaxReducedRadians.
DEGREE_MATH_INLINE void SinCosRadians(V4 x, V4& sinX, V4& cosX) {
  V4 y0, y1;
  I4 quadrant;
  ReduceRadians(x, y0, y1, quadrant);
  SinCosOfReduced(y0, y1, quadrant, sinX, cosX);
}

// Lanes beyond the reduction's range (many thousand turns) go to the C library.
DEGREE_MATH_INLINE I4 BeyondReduction(V4 x) { return Abs(x) >= kMaxReducedRadians; }
DEGREE_MATH_INLINE bool Any(I4 m) { return __builtin_expect(m[0] | m[1] | m[2] | m[3], 0); }

// SinDeg and CosDeg as the platform computes them.
DEGREE_MATH_INLINE void PlatformSinCosDeg(V4 deg, V4& sinDeg, V4& cosDeg) {
  const V4 x = deg * kRadPerDeg;
  SinCosRadians(x, sinDeg, cosDeg);
  const I4 far = BeyondReduction(x);
  if (Any(far))
    for (int i = 0; i < 4; ++i)
      if (far[i]) {
        sinDeg[i] = __builtin_sin(x[i]);
        cosDeg[i] = __builtin_cos(x[i]);
      }
}
// One of them alone, the same bits as PlatformSinCosDeg's.
DEGREE_MATH_INLINE V4 PlatformSinOrCosDeg(bool cosine, V4 deg) {
  const V4 x = deg * kRadPerDeg;
  V4 y0, y1;
  I4 quadrant;
  ReduceRadians(x, y0, y1, quadrant);
  V4 v = SinOrCosOfReduced(cosine, y0, y1, quadrant);
  const I4 far = BeyondReduction(x);
  if (Any(far))
    for (int i = 0; i < 4; ++i)
      if (far[i]) v[i] = cosine ? __builtin_cos(x[i]) : __builtin_sin(x[i]);
  return v;
}
DEGREE_MATH_INLINE V4 PlatformSinDeg(V4 deg) { return PlatformSinOrCosDeg(false, deg); }
DEGREE_MATH_INLINE V4 PlatformCosDeg(V4 deg) { return PlatformSinOrCosDeg(true, deg); }
// The quotient of the two kernels: the reduced argument keeps the distance to a pole, so the
// cosine there is tiny but not 0 (TanDeg(90) = 1.633e16) wherever the platform's is.
DEGREE_MATH_INLINE V4 PlatformTanDeg(V4 deg) {
  V4 s, c;
  PlatformSinCosDeg(deg, s, c);
  return s / c;
}

// The platform's CosDeg, cos(deg * pi / 180), for weights such as partial toning's. A weight
// 0.5 * (1 +- cos) needs the
// cosine to a small absolute error only, not to an ulp where the cosine itself is tiny, so the
// argument is reduced by pi / 2 in two parts as fdlibm does for moderate arguments: 33 bits of
// pi / 2, whose products with the quotients here are exact, and the rest, which leaves an error
// below 1e-20; the kernels of degree_math.h then give the cosine to about an ulp of 1. Lanes whose
// argument lies beyond the reduction go to the C library, decided by the lane's own value, so a
// point's weight never depends on the points beside it. kNear: the run's distance from the
// centre has shown that there are no such lanes.
// With `sine`, the sine the same way (for arguments inside the reduction only).
template <bool kNear>
DEGREE_MATH_INLINE V4 WeightCosDeg(V4 deg, V4* sine = nullptr) {
  const V4 x = deg * kRadPerDeg;
  I4 quadrant;
  const V4 fn = RoundWithQuadrant(x * 6.36619772367581382433e-01, quadrant);  // x * 2 / pi
  const V4 r = x - fn * 1.57079632673412561417e+00, w = fn * 6.07710050650619224932e-11;
  const V4 y0 = r - w, y1 = (r - y0) - w;
  const V4 ks = KernelSin(y0, y1), kc = KernelCos(y0, y1);
  const I4 swap = (quadrant & 1) != 0;
  const V4 cv = Select(swap, ks, kc);
  V4 c = Select(((quadrant + 1) & 2) != 0, -cv, cv);
  if (sine) {
    const V4 sv = Select(swap, kc, ks);
    *sine = Select((quadrant & 2) != 0, -sv, sv);
  }
  if constexpr (!kNear) {
    const I4 far = Abs(x) >= kMaxReducedRadians;
    if (__builtin_expect(far[0] | far[1] | far[2] | far[3], 0))
      for (int i = 0; i < 4; ++i)
        if (far[i]) c[i] = __builtin_cos(x[i]);
  }
  return c;
}

// atan(t) for 0 <= t <= 1.
DEGREE_MATH_INLINE V4 AtanUnit(V4 t) {
  const V4 zero{};
  // Three ranges: t < 7/16 directly, t < 11/16 about atan(1/2), else about atan(1).
  const I4 direct = t < 0.4375, half = t < 0.6875;
  // One division for all three (t / 1 is t).
  const V4 x = Select(direct, t, Select(half, 2.0 * t - 1.0, t - 1.0)) /
               Select(direct, Splat(1.0), Select(half, 2.0 + t, t + 1.0));
  const V4 hi = Select(direct, zero, Select(half, Splat(4.63647609000806093515e-01), Splat(7.85398163397448278999e-01)));
  const V4 lo = Select(direct, zero, Select(half, Splat(2.26987774529616870924e-17), Splat(3.06161699786838301793e-17)));
  const V4 z = x * x, w = z * z;
  const V4 s1 = z * (3.33333333333329318027e-01 +
                     w * (1.42857142725034663711e-01 +
                          w * (9.09088713343650656196e-02 +
                               w * (6.66107313738753120669e-02 + w * (4.97687799461593236017e-02 + w * 1.62858201153657823623e-02)))));
  const V4 s2 = w * (-1.99999999998764832476e-01 +
                     w * (-1.11111104054623557880e-01 +
                          w * (-7.69187620504482999495e-02 + w * (-5.83357013379057348645e-02 + w * -3.65315727442169155270e-02))));
  return Select(direct, x - x * (s1 + s2), hi - ((x * (s1 + s2) - lo) - x));
}

// atan2(y, x) in radians, the C library's signs: (+-0, +0) gives +-0 and (+-0, -0) gives +-pi;
// odd in y bit for bit.
DEGREE_MATH_INLINE V4 ATan2Radians(V4 y, V4 x) {
  const V4 ax = Abs(x), ay = Abs(y);
  const I4 steep = ay > ax;
  const V4 num = Select(steep, ax, ay), den = Select(steep, ay, ax);
  const V4 t = Select(den == 0.0, V4{}, num / den);
  V4 a = AtanUnit(t);
  a = Select(steep, 1.57079632679489655800e+00 - (a - 6.12323399573676603587e-17), a);
  a = Select(SignBit(x) != 0, 3.1415926535897931160e+00 - (a - 1.2246467991473531772e-16), a);
  return FromBits(Bits(a) | SignBit(y));
}

// The same in degrees, as the platform's ATan2Deg divides.
DEGREE_MATH_INLINE V4 ATan2Deg(V4 y, V4 x) { return ATan2Radians(y, x) / kRadPerDeg; }

// base^n for a whole n >= 0 by repeated squaring in double-double, so that the rounding errors
// of up to ten products do not add up: within about half an ulp, as the C library's pow.
DEGREE_MATH_INLINE V4 PowWhole(V4 base, int n) {
  V4 rh = Splat(1.0), rl{}, bh = base, bl{};
  // (xh + xl) * (yh + yl) to double-double.
  const auto multiply = [](V4 xh, V4 xl, V4 yh, V4 yl, V4& h, V4& l) {
    V4 p, e;
    TwoProduct(xh, yh, p, e);
    e += xh * yl + xl * yh;
    h = p + e;
    l = e - (h - p);
  };
  for (; n > 0; n >>= 1) {
    if (n & 1) multiply(rh, rl, bh, bl, rh, rl);
    if (n > 1) multiply(bh, bl, bh, bl, bh, bl);
  }
  return rh;
}

// Lane-wise square root (correctly rounded, so any order of lanes gives the same bits).
DEGREE_MATH_INLINE V4 Sqrt(V4 v) { return V4{__builtin_sqrt(v[0]), __builtin_sqrt(v[1]), __builtin_sqrt(v[2]), __builtin_sqrt(v[3])}; }

// max(0, min(hi, v)) held as float32; NaN lands on 0, so it never becomes an index outside the
// picture.
DEGREE_MATH_INLINE V4 ClampToPicture(V4 v, int hi) {
  const V4 f = AsFloat(v), top = Splat(float(hi));
  return Select(f > 0.0, Select(f < top, f, top), V4{});
}

// Up to four values of `from` (the last one repeated) as lanes.
template <class T>
DEGREE_MATH_INLINE V4 Lanes(const T* from, size_t count) {
  V4 v;
  for (size_t i = 0; i < 4; ++i) v[i] = double(from[i < count ? i : count - 1]);
  return v;
}

// fmod(a, d) for 0 <= a < 2^40 and a whole d >= 1, bit for bit: a - q * d is exact for any whole
// q near a / d (both sides are multiples of a's last place and the difference is smaller than
// a), so a quotient one off is simply corrected.
DEGREE_MATH_INLINE V4 FmodWhole(V4 a, double d) {
  const V4 q = RoundToWhole(a * (1.0 / d));
  V4 rem = a - q * d;
  rem = Select(rem < 0.0, rem + d, rem);
  return Select(rem >= d, rem - d, rem);
}

// base^n for any n, lane by lane with the C library's pow.
DEGREE_MATH_INLINE V4 PowLanes(V4 base, double n) {
  return V4{__builtin_pow(base[0], n), __builtin_pow(base[1], n), __builtin_pow(base[2], n), __builtin_pow(base[3], n)};
}

}  // namespace degree_math
