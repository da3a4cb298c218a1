// The application shell on a 4000x3000 picture, headless (Flip does not wait): building the
// planes (target 60 ms), start-up to the first frame with a JPEG (target 0.6 s), one main-loop
// frame with both docks magnified (target 4 ms of composition), and the frames of a drag of the
// picture and of a slider in the swirl dialog (each well inside the 16.7 ms of a 60 Hz frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/history.h"
#include "app/program.h"
#include "app/shared.h"
#include "app/state.h"
#include "codec/picture_files.h"
#include "controls/still_frames.h"
#include "platform/backend.h"

namespace {

PixmapPtr Photo() {
  PixmapPtr p = NewPixmap(4000, 3000, kRGB24);
  for (int y = 0; y < 3000; ++y)
    for (int x = 0; x < 4000; ++x)
      p->at(x, y) = 0xFF000000u | uint32_t((x * 7 + y) & 255) << 16 | uint32_t((x ^ y) & 255) << 8 |
                    uint32_t((y * 3) & 255);
  return p;
}

const std::string& PhotoJpeg() {
  static const std::string path = [] {
    std::string p = "/tmp/lumora-bench-" + std::to_string(getpid()) + ".jpg";
    SavePixmapAsJPEG(Photo(), p, 90);
    return p;
  }();
  return path;
}

void FreshProgram() {
  ResetPlatform();
  ResetProgramState();
  setenv("HOME", "/tmp", 1);
}

void BM_BuildPlanes(benchmark::State& state) {
  FreshProgram();
  StartLumora(Photo());
  for (auto _ : state) BuildPlanes();
  ResetProgramState();
}
BENCHMARK(BM_BuildPlanes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUpToFirstFrame(benchmark::State& state) {
  const std::string& jpeg = PhotoJpeg();
  for (auto _ : state) {
    FreshProgram();
    StartLumora(LoadPixmap(jpeg));
    MainLoopPass();
  }
  ResetProgramState();
  std::remove(jpeg.c_str());
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5);

void BM_MainFrameBothDocksMagnified(benchmark::State& state) {
  FreshProgram();
  StartLumora(Photo());
  for (int i = 0; i < 8; ++i) MakeThumbnail();
  // The pointer magnifies the filter list; the result list is held at full strength as if the
  // pointer had just left it.
  CurrentInput().mouseX = 50;
  CurrentInput().mouseY = 234;
  StillFrames.enabled = false;  // the pointer rests: the composition itself is measured
  for (int i = 0; i < 20; ++i) MainLoopPass();
  ResultDock.AddZoom = {0, 0, 0.5f, 1, 0.5f, 0, 0, 0};
  ResultDock.MemoSelectedFrame = 3;
  for (auto _ : state) {
    ResultDock.Animation = 0;
    ResultDock.AnimationStartValue = 1;
    ResultDock.AnimationFactor = 0;
    MainLoopPass();
  }
  ResetProgramState();
}
BENCHMARK(BM_MainFrameBothDocksMagnified)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The picture dragged with the left button, the pointer moving a few pixels each frame.
void BM_MainFrameDraggingPicture(benchmark::State& state) {
  FreshProgram();
  StartLumora(Photo());
  InputState& in = CurrentInput();
  in.mouseX = 400;
  in.mouseY = 300;
  MainLoopPass();
  in.button[1] = true;
  MainLoopPass();
  int step = 0;
  for (auto _ : state) {
    in.mouseX = 380 + (step++ % 40);
    MainLoopPass();
  }
  ResetProgramState();
}
BENCHMARK(BM_MainFrameDraggingPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// Slider 1 of the swirl dialog (the centre's x) dragged up its bar for 60 frames, each of them
// plotting the preview anew; "frame" is the time per frame.
void BM_DialogFrameDraggingSlider(benchmark::State& state) {
  FreshProgram();
  StartLumora(Photo());
  MainLoopPass();
  constexpr int kDragFrames = 60;
  int64_t frames = 0;
  for (auto _ : state) {
    int frame = 0;
    Headless()->onFrame = [&](int, InputState& in, bool) {
      ++frame;
      in.mouseX = 136;  // the knob's middle at the start value 0.5
      in.mouseY = 241 - 2 * std::max(0, frame - 2);
      in.button[1] = frame >= 2 && frame < kDragFrames + 2;
      in.key[kKeyEscape] = frame == kDragFrames + 3;
    };
    OpenFilter(5);
    Headless()->onFrame = nullptr;
    frames += frame;
  }
  state.counters["frame"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate |
                                                                   benchmark::Counter::kInvert);
  ResetProgramState();
}
BENCHMARK(BM_DialogFrameDraggingSlider)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
