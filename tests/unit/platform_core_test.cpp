/*
 * Checks two platform helpers: RandomInt stays inside the closed range of its bounds in either
 * order, and TruncToInt truncates toward zero, clamps to the int range and maps NaN to zero.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/backend.h"
#include "platform/platform.h"

class PlatformCore : public ::testing::Test {
 protected:
  void SetUp() override { ResetPlatform(); }
};

TEST_F(PlatformCore, RandomIntStaysInBoundsInEitherOrder) {
  // INT_MIN with INT_MAX, in both orders, spans more values than an int can hold.
  struct Case { int a, b; } cases[] = {{3, 7}, {7, 3}, {-5, -5}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {-2, 1}};
  for (auto c : cases) {
    int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    for (int i = 0; i < 2000; ++i) {
      int v = RandomInt(c.a, c.b);
      ASSERT_GE(v, lo) << c.a << " " << c.b;
      ASSERT_LE(v, hi) << c.a << " " << c.b;
    }
  }
}

TEST_F(PlatformCore, TruncToIntTowardZeroAndSaturating) {
  struct Case { double in; int out; } cases[] = {
      {2.9, 2}, {-2.9, -2}, {-0.5, 0}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {NAN, 0}, {-INFINITY, INT_MIN}};
  for (auto c : cases) EXPECT_EQ(TruncToInt(c.in), c.out) << c.in;
}
