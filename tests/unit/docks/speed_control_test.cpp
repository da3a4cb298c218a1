/*
 * Checks TSpeedControl against a virtual clock. Start stamps the time, UpdateTime measures
 * Duration, and UpdateStates with a period and a delay sets per-channel states. GetValue maps
 * those states through a numbered curve, with some channels negative. The tables pin the channel
 * shapes, the effect of the delay, and each curve's endpoints and character.
 */
#include <algorithm>
#include <cmath>

#include "tests/unit/controls/controls_test_support.h"
#include "docks/speed_control.h"

namespace {

class SpeedControlTest : public ControlsTest {
 protected:
  // Starts at `startMs` and reads the channels `atMs` later with the given period and delay.
  TSpeedControl At(int startMs, int atMs, int period, int delay) {
    SetTime(startMs);
    TSpeedControl sc;
    sc.Start();
    SetTime(startMs + atMs);
    sc.UpdateTime();
    sc.UpdateStates(period, delay);
    return sc;
  }
};

}  // namespace

TEST_F(SpeedControlTest, ChannelsAtListedTimes) {
  struct Case {
    int at, delay, channel;
    float value;
  };
  // Period 100 from t 1000. Channel 0 reaches 1 after one period and stays there, channel 2 falls
  // back to 0.8 at 120, and channels 3 and 6 go negative. A delay of 200 holds channels 0..3 at 0
  // until it has passed, so channel 0 reads 0.5 at 250. Channels 4..6 read the same as without the
  // delay.
  const Case cases[] = {
      {50, 0, 0, 0.5f},   {100, 0, 0, 1.0f},  {950, 0, 0, 1.0f},  {150, 0, 0, 1.0f},
      {150, 0, 1, 0.5f},  {150, 0, 4, 0.5f},  {150, 0, 2, 0.5f},  {120, 0, 2, 0.8f},
      {300, 0, 3, -1.0f}, {300, 0, 2, 1.0f},  {250, 0, 3, -0.5f}, {350, 0, 6, -0.5f},
      {150, 200, 0, 0.0f}, {150, 200, 1, 0.0f}, {150, 200, 2, 0.0f}, {150, 200, 3, 0.0f},
      {150, 200, 4, 0.5f}, {150, 200, 5, 0.5f}, {150, 200, 6, -0.5f},
      {100, 200, 4, 1.0f}, {100, 200, 5, 1.0f}, {100, 200, 6, -1.0f},
      {250, 200, 0, 0.5f}, {250, 200, 4, 0.5f},
  };
  for (const Case& c : cases) {
    const TSpeedControl sc = At(1000, c.at, 100, c.delay);
    EXPECT_NEAR(sc.GetValue(uint8_t(c.channel), 0), c.value, 1e-6)
        << "t+" << c.at << " delay " << c.delay << " channel " << c.channel;
  }
}

TEST_F(SpeedControlTest, StartResetsAndUpdateTimeMeasuresDuration) {
  TSpeedControl sc = At(500, 730, 100, 0);
  // 730 ms with period 100 gives 7 whole repetitions and 0.3 of the eighth.
  EXPECT_EQ(sc.Duration, 730);
  EXPECT_EQ(sc.Repetitions, 7);
  EXPECT_FLOAT_EQ(sc.GeneralState, 0.3f);
  sc.Start();
  // A second Start takes the current time, 500 + 730.
  EXPECT_EQ(sc.StartTime, 1230);
  EXPECT_EQ(sc.Duration, 0);
  EXPECT_EQ(sc.Repetitions, 0);
}

TEST_F(SpeedControlTest, CurvesStartAtZeroEndNearOneAndHaveTheirShapes) {
  TSpeedControl sc;
  // Puts every channel at state t with sign 1, so channel 0 gives the curve's value at t.
  auto f = [&sc](int curve, float t) {
    sc.AbsState.fill(t);
    sc.Sign.fill(1);
    return sc.GetValue(0, uint8_t(curve));
  };
  for (int c = 0; c <= 16; ++c) {
    EXPECT_NEAR(f(c, 0.0f), 0.0f, 1e-6) << "curve " << c;
    EXPECT_NEAR(f(c, 1.0f), 1.0f, 2e-3) << "curve " << c;
  }
  // Curve 1 is linear, curve 3 cubic (0.5^3), curve 4 gives 1 - 0.5^5 at 0.5, and curve 13 the
  // square root.
  EXPECT_NEAR(f(1, 0.5f), 0.5f, 1e-6);
  EXPECT_NEAR(f(3, 0.5f), 0.125f, 1e-6);
  EXPECT_NEAR(f(4, 0.5f), 1.0f - 1.0f / 32.0f, 1e-6);
  EXPECT_NEAR(f(13, 0.5f), 0.70710678f, 1e-6);
  EXPECT_NEAR(f(14, 0.5f), 1.0f - 0.70710678f, 1e-6);
  EXPECT_NEAR(f(8, 0.25f), std::pow(0.25, 5) - 0.125, 1e-6);
  EXPECT_NEAR(f(16, 0.3f), 0.3f, 1e-6);  // values above 15 are linear
  for (int c : {5, 7, 9, 10, 12}) {  // overshoot above 1 before settling
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, f(c, i / 100.0f));
    EXPECT_GT(peak, 1.02f) << "curve " << c;
  }
  for (int c : {6, 8, 10, 12}) {  // dip below 0 first
    float low = 0.0f;
    for (int i = 0; i <= 30; ++i) low = std::min(low, f(c, i / 100.0f));
    EXPECT_LT(low, 0.0f) << "curve " << c;
  }
  for (int c : {11, 12}) {  // a wobble in the middle
    EXPECT_GT(f(c, 0.4f), f(c, 0.6f)) << "curve " << c;
  }
}

TEST_F(SpeedControlTest, StepCurveFlipsAtHalfThePeriodWithItsSign) {
  struct Case {
    int at, channel;
    float value;
  };
  // Curve 15 is 0 in the first half of each period and 1 from 50 ms on; channel 3 gives -1 in its
  // second half, at 280.
  const Case cases[] = {{20, 1, 0.0f},  {49, 1, 0.0f},  {50, 1, 1.0f},   {99, 1, 1.0f},
                        {120, 1, 0.0f}, {220, 3, 0.0f}, {280, 3, -1.0f}, {100, 0, 1.0f}};
  for (const Case& c : cases) {
    const TSpeedControl sc = At(0, c.at, 100, 0);
    EXPECT_FLOAT_EQ(sc.GetValue(uint8_t(c.channel), 15), c.value)
        << "t " << c.at << " channel " << c.channel;
  }
}
