#include "docks/speed_control.h"

#include <cmath>

#include "platform/platform.h"

void TSpeedControl::Start() {
  StartTime = MilliSecsNow();
  Duration = 0;
  Repetitions = 0;
}

void TSpeedControl::UpdateTime() {
  Now = MilliSecsNow();
  Duration = Now - StartTime;
}

// Channels (value = AbsState * Sign), p = period:
//   0  one-shot ramp 0->1 over the first period, then 1      | 0 during the delay
//   1  sawtooth 0->1 every period                            | 0 during the delay
//   2  triangle 0->1->0, period 2p                           | 0 during the delay
//   3  full wave 0->1->0->-1->0, period 4p                   | 0 during the delay
//   4..6  as 1..3, but continued backwards through the delay without a break
// C++ division and % truncate toward zero, so remainders are <= 0 for negative Repetitions.
void TSpeedControl::UpdateStates(int32_t period, int32_t delay) {
  RealStartPoint = StartTime + delay;
  const int32_t elapsed = Now - RealStartPoint;
  Repetitions = elapsed / period;
  GeneralState = float(elapsed - Repetitions * period) / float(period);
  AbsState.fill(GeneralState);
  Sign.fill(1);

  if (Now >= RealStartPoint && Repetitions > 0) {
    AbsState[0] = 1.0f;
    if (Repetitions % 2 == 1)
      AbsState[2] = AbsState[3] = AbsState[5] = AbsState[6] = 1.0f - GeneralState;
    if (Repetitions % 4 > 1) Sign[3] = Sign[6] = -1;
  }
  if (Now < RealStartPoint) {
    AbsState[0] = AbsState[1] = AbsState[2] = AbsState[3] = 0.0f;
    AbsState[4] = GeneralState + 1.0f;
    AbsState[5] = (Repetitions % 2 == 0) ? std::fabs(GeneralState) : GeneralState + 1.0f;
    AbsState[6] = AbsState[5];
    if (Repetitions % 4 > -2) Sign[6] = -1;
  }
}

namespace {

// Horner form of c1 t + c2 t^2 + ... (coefficients from t^1 upward), single-precision constants.
template <size_t N>
double Poly(double t, const float (&c)[N]) {
  double sum = 0.0;
  for (size_t i = N; i-- > 0;) sum = (sum + double(c[i])) * t;
  return sum;
}

constexpr float kCurve2[] = {0.285305f,  -4.614007f, 37.111656f,
                             -72.06551f, 55.748768f, -15.466208f};
constexpr float kCurve5[] = {0.25734f, -4.82741f, 34.27283f, -52.68866f, 26.38991f, -2.404f};
constexpr float kCurve6[] = {0.14694f, -3.13238f, 6.64292f, -2.65747f};
constexpr float kCurve7[] = {2.89764f, 0.21918f, -5.19295f, 3.07613f};
constexpr float kCurve10[] = {0.157001f, -11.733512f, 55.364037f, -71.31254f, 28.525017f};
constexpr float kCurve11[] = {0.077735f,   -2.817255f,  132.10803f, -586.00214f,
                              1015.71545f, -781.31464f, 223.23274f};
constexpr float kCurve12[] = {0.136511f,  -37.416138f,  394.23825f, -1379.727f,
                              2203.4624f, -1651.5717f, 471.8776f};

// The easing curves f(t); all pass through f(0) = 0 and f(1) ~ 1.
double Ease(uint8_t curve, double t) {
  switch (curve) {
    case 1: return 0.5 * (1.0 - CosDeg(180.0 * t));
    case 2: return Poly(t, kCurve2);
    case 3: return t * t * t;
    case 4: return std::pow(t - 1.0, 5) + 1.0;
    case 5: return Poly(t, kCurve5);
    case 6: return Poly(t, kCurve6);
    case 7: return Poly(t, kCurve7);
    case 8: return std::pow(t, 5) - SinDeg(360.0 * t) / 8.0;
    case 9: return std::pow(t - 1.0, 3) + 1.0 - SinDeg(360.0 * t) / 8.0;
    case 10: return Poly(t, kCurve10);
    case 11: return Poly(t, kCurve11);
    case 12: return Poly(t, kCurve12);
    case 13: return SinDeg(90.0 * t);
    case 14: return 1.0 - CosDeg(90.0 * t);
    default: return t;  // 0 and every value above 15
  }
}

}  // namespace

float TSpeedControl::GetValue(uint8_t channel, uint8_t curve) const {
  const float t = AbsState[channel];
  const int32_t s = Sign[channel];
  // A switch flipping at half the period; the sign is already inside.
  if (curve == 15) return float(s * TruncToInt(2.0 * double(t) + 1.0) / 2);
  return float(Ease(curve, double(t)) * double(s));
}
