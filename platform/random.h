// The program-wide generator's arithmetic on a state of its own: the minimal-standard generator
// (state' = state * 48271 mod (2^31 - 1)). RandomInt and SeedRandom use it on the platform's
// state; a filter that draws many numbers can run copies of it, jumped ahead to where each part of
// its work starts, and get exactly the numbers the one generator would have given in order.
#pragma once

#include <algorithm>
#include <cstdint>

struct MinStdRandom {
  static constexpr uint32_t kModulus = 2147483647u;  // 2^31 - 1
  static constexpr uint32_t kMultiplier = 48271u;

  uint32_t state = 1;  // 1 .. 2^31 - 2; SeedRandom(0) gives 1

  // The state SeedRandom(seed) starts from.
  static uint32_t StateOfSeed(int seed) {
    int64_t s = int64_t(seed) % int64_t(kModulus);
    if (s < 0) s += kModulus;
    return s == 0 ? 1u : uint32_t(s);  // 0 would be a fixed point
  }

  uint32_t Next() {
    // p mod (2^31 - 1) = (p mod 2^31) + (p div 2^31), less the modulus once if that reaches it.
    const uint64_t p = uint64_t(state) * kMultiplier;
    const uint32_t r = uint32_t(p & kModulus) + uint32_t(p >> 31);
    state = r >= kModulus ? r - kModulus : r;
    return state;
  }
  // Uniform in [0, 1).
  double NextUnit() { return double(Next() - 1) / double(kModulus - 1); }
  // Both ends included, either order; always exactly one step of the generator, also for an empty
  // range such as (0, 0), so the numbers after it do not depend on the ranges drawn before.
  int Int(int a, int b) { return InRange(std::min(a, b), std::max(a, b)); }
  // Int for lo <= hi.
  int InRange(int64_t lo, int64_t hi) {
    // The product is never negative, so the conversion's truncation is the floor.
    const int64_t v = lo + int64_t(NextUnit() * double(hi - lo + 1));
    return int(std::min(v, hi));
  }
  // Skips n steps: state * 48271^n mod (2^31 - 1).
  void Jump(uint64_t n) {
    uint64_t factor = 1, base = kMultiplier;
    for (; n; n >>= 1) {
      if (n & 1) factor = factor * base % kModulus;
      base = base * base % kModulus;
    }
    state = uint32_t(state * factor % kModulus);
  }
};
