// A 48-megapixel photo with a full history, headless, through the main screen's own calls:
// OpenFilter with a scripted Enter (the apply), SelectResult and the next MainLoopPass (choosing a
// result until its first frame is drawn). "VmHWM_MB" is the process's peak resident memory so
// far, so run these alone: lumora_bench --benchmark_filter=BigPicture. Targets: VmHWM at most
// 1.2 GB, a choice within 0.3 s, an apply no slower than before by more than a tenth.
//
// The picture is a smooth scene with the grain of a camera (luma noise of +-3, chroma of +-1);
// LUMORA_BENCH_PICTURE=path takes a real photo instead (it should be 8000x6000).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "app/history.h"
#include "app/program.h"
#include "app/shared.h"
#include "app/state.h"
#include "codec/picture_files.h"
#include "document/document.h"
#include "document/packed_picture.h"
#include "platform/backend.h"

namespace {

constexpr int kW = 8000, kH = 6000;

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  return x ^ (x >> 16);
}

PixmapPtr Photo() {
  if (const char* path = std::getenv("LUMORA_BENCH_PICTURE")) return LoadPixmap(path);
  PixmapPtr p = NewPixmap(kW, kH, kRGB24);
  std::vector<float> cx(kW), sy(kH);
  for (int x = 0; x < kW; ++x) cx[size_t(x)] = float(std::sin(x / 8000.0 * 7.0));
  for (int y = 0; y < kH; ++y) sy[size_t(y)] = float(std::cos(y / 6000.0 * 4.0));
  auto clamp = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t h = Hash(uint32_t(y) * kW + uint32_t(x));
      const int luma = int(h % 7) - 3, chroma = int(h >> 8 & 3) - 1;
      const int r = int(128 + 100 * cx[size_t(x)] * sy[size_t(y)]) + luma + chroma;
      const int g = int(128 + 90 * sy[size_t(y)]) + (x * 255 / kW - 128) / 4 + luma;
      const int b = int(128 + 80 * cx[size_t(x)]) + luma - chroma;
      p->at(x, y) = 0xFF000000u | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
    }
  return p;
}

double VmHWMMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// The program started once with the photo, shared by the benchmarks below in their order.
void StartOnce() {
  static bool started = [] {
    ResetPlatform();
    ResetProgramState();
    setenv("HOME", "/tmp", 1);
    StartLumora(Photo());
    MainLoopPass();
    return true;
  }();
  (void)started;
}

// Filter-list cell k applied with its start values: Enter a few frames after the dialog opens.
void Apply(int k) {
  int frame = 0;
  Headless()->onFrame = [&](int, InputState& in, bool) {
    ++frame;
    in.key[kKeyEnter] = frame == 3;
  };
  OpenFilter(k);
  Headless()->onFrame = nullptr;
  MainLoopPass();
}

// Eight applies, alternating a distortion (swirl, cell 5) and a colour filter (RGB permutation,
// cell 11): the history fills and the last one drops the oldest result. Between applies the
// user spends a moment in the next dialog, at least 2 s and until the shown result is packed;
// that pause is not timed.
void BM_BigPictureApply(benchmark::State& state) {
  StartOnce();
  int i = 0;
  for (auto _ : state) {
    Apply(i++ % 2 == 0 ? 5 : 11);
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ResultPixmaps.FinishPacking();
    state.ResumeTiming();
  }
  state.counters["VmHWM_MB"] = VmHWMMegabytes();
  state.counters["results"] = LastResult + 1;
}
BENCHMARK(BM_BigPictureApply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// Choosing results in the order 0, 4, 1, 5, 2, 6, 3, 7, ...: never the one just shown.
void BM_BigPictureChoose(benchmark::State& state) {
  StartOnce();
  int i = 0;
  double worst = 0;
  for (auto _ : state) {
    const int r = (i % 2 == 0 ? 0 : 4) + (i / 2) % 4;
    ++i;
    const auto t0 = std::chrono::steady_clock::now();
    SelectResult(r);
    MainLoopPass();
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["worst_ms"] = worst;
  state.counters["VmHWM_MB"] = VmHWMMegabytes();
}
BENCHMARK(BM_BigPictureChoose)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(16);

}  // namespace

namespace {

// The codec alone on the photo: packing on the one thread it gets in the program, unpacking on
// all; "packed_percent" is the packed size against the 4 bytes per pixel of the picture.
void BM_BigPicturePack(benchmark::State& state) {
  const PixmapPtr photo = Photo();
  std::shared_ptr<const PackedPicture> packed;
  for (auto _ : state) packed = PackPicture(*photo, 1);
  state.counters["packed_percent"] = 100.0 * double(packed->Bytes()) / double(photo->px.size() * 4);
}
BENCHMARK(BM_BigPicturePack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_BigPictureUnpack(benchmark::State& state) {
  const auto packed = PackPicture(*Photo());
  for (auto _ : state) benchmark::DoNotOptimize(UnpackPicture(*packed));
}
BENCHMARK(BM_BigPictureUnpack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
