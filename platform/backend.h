// Window backends behind the platform layer. The platform keeps the canvas, the drawing state
// and the input state; a backend opens the window, presents the canvas, feeds input events into
// InputState, answers dialogs, tells the time and ends the process.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

// What the backend has seen of the user. Written by the backend, read by the platform calls.
struct InputState {
  int mouseX = 0, mouseY = 0;
  bool button[3] = {false, false, false};  // [1] left, [2] right
  int wheel = 0;                           // notches, + away from the user
  bool key[256] = {};                      // virtual-key codes
  std::deque<int> chars;                   // typed characters
  bool closeRequested = false;
  std::string droppedFile;  // set by the pump that saw the drop, cleared by the next one
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool OpenWindow(int w, int h, const std::string& title) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Shows the 800x600 ARGB canvas and pumps pending events into `input`. With `paced` it first
  // waits for the next 60 Hz frame deadline. `changed` is false when nothing has drawn into the
  // canvas since the last Present: the window already shows it.
  virtual void Present(const uint32_t* canvas, bool changed, bool paced, InputState& input) = 0;
  // Pumps events without presenting (used by WaitTick and polling).
  virtual void PumpEvents(InputState& input) = 0;
  virtual int Millis() = 0;
  virtual void SleepUntilMillis(int ms) = 0;
  virtual void MoveMouse(int x, int y, InputState& input) = 0;
  virtual void SetPointerVisible(bool visible) = 0;
  virtual void Notify(const std::string& text) = 0;
  virtual bool Confirm(const std::string& text) = 0;
  virtual std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                                  const std::string& initialPath) = 0;
  // Called after the at-exit handlers ran. The real backend exits the process.
  [[noreturn]] virtual void Exit(int status) = 0;
};

// Installs the backend the platform calls use (the platform owns it). Without one, a
// HeadlessBackend is created on first use.
void SetBackend(std::unique_ptr<Backend> backend);
Backend& CurrentBackend();
InputState& CurrentInput();

// Resets drawing state, input, canvas, random generator, at-exit handlers and window flag, so
// that a test starts from a fresh platform.
void ResetPlatform();

// Thrown by HeadlessBackend::Exit so a test can run a loop that ends the program.
struct ProgramEnded {
  int status;
};

// Headless: no window. Time is virtual (advances 1000/60 ms per paced Present or WaitTick);
// a test scripts input per frame through onFrame and answers dialogs from queues.
class HeadlessBackend : public Backend {
 public:
  // Called after each Present (inPresent true) and on each PumpEvents, which WaitTick uses
  // (inPresent false), with the count of such calls so far (from 1). It may change `input` for
  // the next frame, inspect CanvasPixels(), or throw to stop the loop under test.
  std::function<void(int frame, InputState& input, bool inPresent)> onFrame;
  int maxFrames = 200000;  // a runaway loop under test throws std::runtime_error instead of hanging
  std::deque<bool> confirmAnswers;          // popped by Confirm; empty -> false
  std::deque<std::string> fileAnswers;      // popped by RequestFile; empty -> ""
  std::vector<std::string> notifications;   // every Notify text
  std::vector<std::string> confirmations;   // every Confirm text
  std::vector<std::string> fileRequests;    // every RequestFile title
  std::vector<std::string> fileRequestPaths;  // and its initial path
  int frames = 0;  // Present and PumpEvents calls so far: one counter for both
  double nowMs = 0;
  bool windowOpen = false;
  std::string title;

  bool OpenWindow(int w, int h, const std::string& t) override;
  void SetTitle(const std::string& t) override { title = t; }
  void Present(const uint32_t* canvas, bool changed, bool paced, InputState& input) override;
  void PumpEvents(InputState& input) override;
  int framesShown = 0;  // Present calls with a changed canvas
  int Millis() override { return int(nowMs); }
  void SleepUntilMillis(int ms) override {
    if (ms > nowMs) nowMs = ms;
  }
  void MoveMouse(int x, int y, InputState& input) override {
    input.mouseX = x;
    input.mouseY = y;
  }
  void SetPointerVisible(bool visible) override { pointerVisible = visible; }
  bool pointerVisible = true;  // the last HidePointer/ShowPointer
  void Notify(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                          const std::string& initialPath) override;
  [[noreturn]] void Exit(int status) override { throw ProgramEnded{status}; }
};

// The headless backend currently installed (nullptr when another backend is active).
HeadlessBackend* Headless();
