// The generator arithmetic sand relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace {

// The minimal-standard step written out, independent of MinStdRandom.
uint32_t Step(uint32_t s) { return uint32_t(uint64_t(s) * 48271u % 2147483647u); }

// Every later grain depends on each draw being exactly one step, also for an empty range.
TEST(Random, RandomIntIsAlwaysOneGeneratorStep) {
  ResetPlatform();
  for (auto [a, b] : {std::pair{0, 0}, {5, 5}, {-3, 3}, {7, -7}, {INT_MIN, INT_MAX}, {0, 1}}) {
    const uint32_t before = RandomState();
    const int v = RandomInt(a, b);
    EXPECT_EQ(RandomState(), Step(before)) << a << ".." << b;
    EXPECT_GE(v, std::min(a, b));
    EXPECT_LE(v, std::max(a, b));
  }
  ResetPlatform();
}

TEST(Random, JumpEqualsSteppingOneByOne) {
  for (uint32_t start : {1u, 12345u, 2147483646u}) {
    MinStdRandom stepped{start};
    uint64_t done = 0;
    for (uint64_t n : {0ull, 1ull, 2ull, 3ull, 1000ull, 65537ull}) {
      while (done < n) stepped.state = Step(stepped.state), ++done;
      MinStdRandom jumped{start};
      jumped.Jump(n);
      EXPECT_EQ(jumped.state, stepped.state) << start << " + " << n;
    }
  }
}

}  // namespace
