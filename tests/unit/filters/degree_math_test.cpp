#include "filters/degree_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/platform.h"

using namespace degree_math;

namespace {
constexpr long double kPiL = 3.141592653589793238462643383279502884L;

// |got - want| in units of the last place of want (as a double), want computed in long double.
double Ulps(double got, long double want) {
  const double w = double(want);
  const double ulp = std::nextafter(std::fabs(w), INFINITY) - std::fabs(w);
  return double(std::fabs((long double)got - want) / (long double)(w == 0 ? 4.9e-324 : ulp));
}

// Sine and cosine of deg degrees in long double, reduced in degrees first (exactly), so that the
// values near the zeros are exact too.
void SinCosDegL(long double deg, long double& s, long double& c) {
  const long double q = std::nearbyint(deg / 90);
  const long double rad = (deg - 90 * q) * kPiL / 180;
  const long double sr = sinl(rad), cr = cosl(rad);
  switch (int64_t(q) & 3) {
    case 0: s = sr, c = cr; break;
    case 1: s = cr, c = -sr; break;
    case 2: s = -sr, c = -cr; break;
    default: s = -cr, c = sr; break;
  }
}

struct Lcg {
  uint32_t state;
  double Next() {  // in [0, 1)
    state = state * 1664525u + 1013904223u;
    return state / 4294967296.0;
  }
};
}  // namespace

// Within about an ulp of the exact values, on the arguments the swirl gives them: float angles of
// several turns either way for SinCosDeg, products k * r up to 360 degrees for CosDeg.
TEST(DegreeMath, SinCosAndCosAreWithinAboutOneUlp) {
  Lcg rng{12345};
  double worst = 0;
  for (int i = 0; i < 200000; ++i) {
    const double deg = float((rng.Next() - 0.5) * 1440.0);
    V4 s, c;
    SinCosDeg(Splat(deg), s, c);
    long double ws, wc;
    SinCosDegL(deg, ws, wc);
    worst = std::max({worst, Ulps(s[0], ws), Ulps(c[0], wc)});
    const double kr = double(float(rng.Next() * 0.09)) * double(float(rng.Next() * 4000));
    SinCosDegL(kr, ws, wc);
    worst = std::max(worst, Ulps(CosDeg(Splat(kr))[0], wc));
  }
  EXPECT_LT(worst, 1.5);
  // Whole quarter turns come out exact, signs included.
  const double quarter[][3] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {-90, -1, 0}, {360, 0, 1}};
  for (const auto& q : quarter) {
    V4 s, c;
    SinCosDeg(Splat(q[0]), s, c);
    EXPECT_EQ(s[0], q[1]) << q[0];
    EXPECT_EQ(c[0], q[2]) << q[0];
  }
}

TEST(DegreeMath, ATan2IsWithinAFewUlpsWithTheCLibrarysSigns) {
  Lcg rng{777};
  double worst = 0, glibc = 0;
  for (int i = 0; i < 200000; ++i) {
    // Whole and fractional differences of picture positions, every quadrant.
    double y = std::round((rng.Next() - 0.5) * 8000), x = std::round((rng.Next() - 0.5) * 8000);
    if (i % 2) y += float(rng.Next()), x -= float(rng.Next());
    const double got = ATan2Deg(Splat(y), Splat(x))[0];
    worst = std::max(worst, Ulps(got, atan2l(y, x) * 180 / kPiL));
    glibc = std::max(glibc, Ulps(::ATan2Deg(y, x), atan2l(y, x) * 180 / kPiL));
    ASSERT_EQ(ATan2Deg(Splat(-y), Splat(x))[0], -got) << y << "," << x;  // odd in y, bit for bit
  }
  // The C library's atan2 divided by pi / 180 is itself off by up to about 1.5 ulp.
  EXPECT_LT(worst, 3.0) << "the C library: " << glibc;
  const double zeros[][3] = {{0.0, 0.0, 0.0}, {-0.0, 0.0, -0.0}, {0.0, -0.0, 180.0},
                             {-0.0, -0.0, -180.0}, {0.0, -5.0, 180.0}, {-0.0, -5.0, -180.0},
                             {3.0, 0.0, 90.0}, {-3.0, 0.0, -90.0}, {7.0, 7.0, 45.0}};
  for (const auto& z : zeros) {
    const double got = ATan2Deg(Splat(z[0]), Splat(z[1]))[0];
    EXPECT_EQ(got, ::ATan2Deg(z[0], z[1])) << z[0] << "," << z[1];
    EXPECT_EQ(std::signbit(got), std::signbit(z[2])) << z[0] << "," << z[1];
  }
}

TEST(DegreeMath, WholePowersAreCloseToPow) {
  Lcg rng{99};
  for (int n = 0; n <= 51; ++n)
    for (int i = 0; i < 2000; ++i) {
      const double base = rng.Next();
      const long double want = powl(base, n);
      if (want < 1e-300L) continue;
      EXPECT_LT(Ulps(PowWhole(Splat(base), n)[0], want), 1.0) << base << "^" << n;
    }
  EXPECT_EQ(PowWhole(Splat(0.3), 1)[0], 0.3);
  EXPECT_EQ(PowWhole(Splat(0.0), 10)[0], 0.0);
}

// The wedge reduction of the rotation mirror: the C library's fmod, bit for bit, also where the
// dividend is a whole multiple of the divisor or a hair either side of one.
TEST(DegreeMath, FmodWholeIsExactlyFmod) {
  Lcg rng{4242};
  for (int i = 0; i < 200000; ++i) {
    const double d = double(1 + int(rng.Next() * 180));
    double a = 180 + rng.Next() * 720;
    if (i % 3 == 0) a = std::round(a / d) * d;
    if (i % 3 == 1) a = std::nextafter(std::round(a / d) * d, i % 2 ? 0.0 : 1e9);
    ASSERT_EQ(FmodWhole(Splat(a), d)[0], std::fmod(a, d)) << a << " mod " << d;
  }
}

// The lanes do not influence each other: a value computed beside others is the value alone.
TEST(DegreeMath, LanesAreIndependent) {
  const V4 deg{12.5f, -300.25f, 89.999f, 1e-7f}, y{3, -0.0, 1e-3, -4000}, x{-2, 5, 0, 17.5};
  V4 s, c;
  SinCosDeg(deg, s, c);
  const V4 a = ATan2Deg(y, x);
  for (int i = 0; i < 4; ++i) {
    V4 s1, c1;
    SinCosDeg(Splat(deg[i]), s1, c1);
    EXPECT_EQ(s[i], s1[0]);
    EXPECT_EQ(c[i], c1[0]);
    EXPECT_EQ(a[i], ATan2Deg(Splat(y[i]), Splat(x[i]))[0]);
  }
}

// The platform forms round deg * pi / 180 to a double first, then take the C library's sin, cos
// and tan of it: the lanes must stay within about an ulp of those, from small angles to many
// thousand turns, and give the platform's huge but finite tangent at the poles.
TEST(DegreeMath, PlatformFormsFollowTheCLibraryOfTheRoundedRadians) {
  Lcg rng{4242};
  double worst = 0, worstTan = 0;
  auto ulps = [](double got, double want) {
    const double ulp = std::nextafter(std::fabs(want), INFINITY) - std::fabs(want);
    return std::fabs(got - want) / ulp;
  };
  for (int i = 0; i < 300000; ++i) {
    const double scale = i % 3 == 0 ? 360.0 : i % 3 == 1 ? 4e4 : 4.5e7;
    const double deg = float((rng.Next() - 0.5) * scale) * (i % 2 ? 1.0 : double(float(rng.Next())));
    V4 s, c;
    PlatformSinCosDeg(Splat(deg), s, c);
    worst = std::max({worst, ulps(s[0], SinDeg(deg)), ulps(c[0], CosDeg(deg))});
    worstTan = std::max(worstTan, ulps(PlatformTanDeg(Splat(deg))[0], TanDeg(deg)));
  }
  EXPECT_LT(worst, 1.5);
  EXPECT_LT(worstTan, 3.0);
  for (double pole : {90.0, -90.0, 270.0, 450.0, 90.0 + 180.0 * 1001, -90.0 - 180.0 * 77777}) {
    const double t = PlatformTanDeg(Splat(pole))[0];
    EXPECT_TRUE(std::isfinite(t)) << pole;
    EXPECT_LT(ulps(t, TanDeg(pole)), 3.0) << pole << ": " << t << " vs " << TanDeg(pole);
  }
}
