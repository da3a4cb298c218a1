// The three docks as the main loop shows them in one frame, with the real artwork: at rest, and
// with the pointer resting over the filter list (fully magnified). Part of the 4 ms frame budget.
#include <benchmark/benchmark.h>

#include "controls/action.h"
#include "docks/horizontal_dock.h"
#include "docks/vertical_dock.h"
#include "platform/backend.h"

namespace {

void DocksFrame(benchmark::State& state, int pointerX, int pointerY) {
  ResetPlatform();
  auto result = TMacDockImitat_Vertikal_Right::build(400, "images/ImageFrame.png");
  auto filters = TMacDockImitat_Vertikal_Left::build(468, 13, "images/FilterDock.png", 138, 48);
  auto menu = TMacDockImitat_Horizontal::build(320, 6, "images/MainMenuSymbols.png", 80, 80,
                                               "images/MainMenuTitles.png");
  CurrentInput().mouseX = pointerX;
  CurrentInput().mouseY = pointerY;
  for (auto _ : state) {
    Headless()->nowMs += 1000.0 / 60.0;
    benchmark::DoNotOptimize(result.show(790, 300));
    benchmark::DoNotOptimize(filters.show(14, 270));
    SetDrawScale(1, 1);
    benchmark::DoNotOptimize(menu.show(400, 588));
    SetDrawScale(1, 1);
  }
}

void BM_DocksAtRest(benchmark::State& state) { DocksFrame(state, 400, 300); }
void BM_DocksFilterListMagnified(benchmark::State& state) { DocksFrame(state, 60, 234); }

}  // namespace

BENCHMARK(BM_DocksAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DocksFilterListMagnified)->Unit(benchmark::kMicrosecond);
