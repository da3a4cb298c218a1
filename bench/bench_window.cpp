// The window's work around a filter on a 4000x3000 picture, headless (Flip does not wait):
// Enter in the swirl dialog to the result on screen (target 0.25 s), the apply step after the
// render alone, and resident memory after ten swirls (target: eight results' pixmaps, the planes
// and 100 MB).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "app/program.h"
#include "app/shared.h"
#include "app/state.h"
#include "filters/write_back.h"
#include "platform/backend.h"

namespace {

constexpr int kW = 4000, kH = 3000;

PixmapPtr Photo() {
  PixmapPtr p = NewPixmap(kW, kH, kRGB24);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      p->at(x, y) = 0xFF000000u | uint32_t((x * 7 + y) & 255) << 16 | uint32_t((x ^ y) & 255) << 8 |
                    uint32_t((y * 3) & 255);
  return p;
}

void StartWithPhoto() {
  ResetPlatform();
  ResetProgramState();
  setenv("HOME", "/tmp", 1);
  StartLumora(Photo());
  MainLoopPass();
}

// Opens the swirl dialog (filter cell 5), presses Enter in its first frame, and runs the main
// loop's next pass, which shows the result.
void SwirlByEnter() {
  int frame = 0;
  Headless()->onFrame = [&frame](int, InputState& in, bool) { in.key[kKeyEnter] = ++frame == 1; };
  OpenFilter(5);
  Headless()->onFrame = nullptr;
  MainLoopPass();
}

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The same from the frame that sees the Enter key: the dialog's opening and first preview left
// out.
void BM_SwirlFromEnterKeyToResultOnScreen(benchmark::State& state) {
  StartWithPhoto();
  for (auto _ : state) {
    int frame = 0;
    std::chrono::steady_clock::time_point enter;
    Headless()->onFrame = [&](int, InputState& in, bool) {
      in.key[kKeyEnter] = ++frame == 1;
      if (frame == 1) enter = std::chrono::steady_clock::now();
    };
    OpenFilter(5);
    Headless()->onFrame = nullptr;
    MainLoopPass();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - enter).count());
  }
  ResetProgramState();
}
BENCHMARK(BM_SwirlFromEnterKeyToResultOnScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_SwirlEnterToResultOnScreen(benchmark::State& state) {
  StartWithPhoto();
  for (auto _ : state) SwirlByEnter();
  ResetProgramState();
}
BENCHMARK(BM_SwirlEnterToResultOnScreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(10);

// From a finished render to the result on screen: the history slot, the thumbnail, the planes
// installed, and the main-screen frame that draws the new picture reduced into the view.
void BM_ApplyAfterRender(benchmark::State& state) {
  StartWithPhoto();
  const PixmapPtr result = Photo();
  for (auto _ : state) {
    state.PauseTiming();
    RenderOutput out;
    out.pixmap = CopyPixmap(result);
    out.planes = PlanesFromPixmap(result);
    ProgressDisplay progress = BeginApplyDisplay();
    state.ResumeTiming();
    FinishApply(progress, std::move(out), ReplacedPlanes::kAll);
    MainLoopPass();
  }
  ResetProgramState();
}
BENCHMARK(BM_ApplyAfterRender)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(10);

// Run it on its own (--benchmark_filter=Memory): other benchmarks leave the process larger.
void BM_MemoryAfterTenSwirls(benchmark::State& state) {
  for (auto _ : state) {
    StartWithPhoto();
    double peak = 0;
    for (int i = 0; i < 10; ++i) {
      SwirlByEnter();
      peak = std::max(peak, ResidentMegabytes());
    }
    const double pixmapMB = double(kW) * kH * 4 / (1024.0 * 1024.0);
    state.counters["rss_MB"] = ResidentMegabytes();
    state.counters["peak_rss_MB"] = peak;
    state.counters["target_MB"] = 8 * pixmapMB + pixmapMB + 100;  // four byte planes = one pixmap
    ResetProgramState();
  }
}
BENCHMARK(BM_MemoryAfterTenSwirls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
