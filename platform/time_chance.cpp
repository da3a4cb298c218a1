// Time, the tick timer, the program-wide random generator and the degree-based maths helpers.
#include <cmath>
#include <limits>

#include "platform/random.h"
#include "platform/state.h"

int MilliSecsNow() { return CurrentBackend().Millis(); }

struct TickTimer {
  double startMs = 0;
  double periodMs = 0;
  int64_t nextTick = 1;  // index of the tick the next WaitTick waits for
};

TickTimerPtr CreateTickTimer(float hz) {
  if (!(hz > 0)) return nullptr;
  auto t = std::make_shared<TickTimer>();
  t->startMs = MilliSecsNow();
  t->periodMs = 1000.0 / hz;
  return t;
}

// Tick n falls at start + n * period on a fixed schedule, so waits never drift; a caller that
// is late skips the ticks it missed and waits for the next one still in the future.
void WaitTick(const TickTimerPtr& timer) {
  Backend& backend = CurrentBackend();
  if (timer) {
    double now = backend.Millis();
    double due = timer->startMs + double(timer->nextTick) * timer->periodMs;
    if (due <= now) {
      timer->nextTick = int64_t(std::floor((now - timer->startMs) / timer->periodMs)) + 1;
      due = timer->startMs + double(timer->nextTick) * timer->periodMs;
    }
    backend.SleepUntilMillis(int(std::ceil(due)));
    ++timer->nextTick;
  }
  backend.PumpEvents(CurrentInput());
}

// The platform's generator state, stepped by the arithmetic of platform/random.h.
namespace {
template <class Draw>
auto Drawn(Draw&& draw) {
  MinStdRandom g{Platform().randomState};
  const auto v = draw(g);
  Platform().randomState = g.state;
  return v;
}
}  // namespace

void SeedRandom(int seed) { Platform().randomState = MinStdRandom::StateOfSeed(seed); }
uint32_t RandomState() { return Platform().randomState; }
void SetRandomState(uint32_t state) {
  Platform().randomState = state % MinStdRandom::kModulus == 0 ? 1u : state % MinStdRandom::kModulus;
}

float RandomFloat(float a, float b) {
  float lo = std::fmin(a, b), hi = std::fmax(a, b);
  if (!(lo < hi)) return lo;
  float v = float(double(lo) + (double(hi) - double(lo)) * Drawn([](MinStdRandom& g) { return g.NextUnit(); }));
  // Rounding to float can land on the open upper end.
  return v < hi ? v : std::nextafter(hi, lo);
}

int RandomInt(int a, int b) {
  return Drawn([&](MinStdRandom& g) { return g.Int(a, b); });
}

namespace {
constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;
}

double SinDeg(double deg) { return std::sin(deg * kRadPerDeg); }
double CosDeg(double deg) { return std::cos(deg * kRadPerDeg); }
double TanDeg(double deg) { return std::tan(deg * kRadPerDeg); }
double ATan2Deg(double y, double x) { return std::atan2(y, x) / kRadPerDeg; }

int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return int(v);  // C++ conversion truncates toward zero
}
