#include <stdexcept>

#include "platform/backend.h"

namespace {
constexpr double kFrameMs = 1000.0 / 60.0;
}

bool HeadlessBackend::OpenWindow(int, int, const std::string& t) {
  windowOpen = true;
  title = t;
  return true;
}

// `frames` counts Present and PumpEvents calls alike: one counter, so a test script sees every
// point at which the program looked at its input, in order.
static void NextFrame(HeadlessBackend& b, InputState& input, bool inPresent) {
  ++b.frames;
  // Cleared before onFrame runs, so a dropped file is seen for one frame only, unless the script
  // sets it again.
  input.droppedFile.clear();
  // A program that never ends would otherwise run forever under a script; the exception stops it.
  if (b.frames > b.maxFrames) throw std::runtime_error("headless backend: frame limit exceeded");
  if (b.onFrame) b.onFrame(b.frames, input, inPresent);
}

void HeadlessBackend::Present(const uint32_t*, bool changed, bool paced, InputState& input) {
  if (changed) ++framesShown;
  if (paced) nowMs += kFrameMs;
  NextFrame(*this, input, true);
}

void HeadlessBackend::PumpEvents(InputState& input) { NextFrame(*this, input, false); }

void HeadlessBackend::Notify(const std::string& text) { notifications.push_back(text); }

bool HeadlessBackend::Confirm(const std::string& text) {
  confirmations.push_back(text);
  // An empty queue answers no, just as an empty file queue answers with an empty path.
  if (confirmAnswers.empty()) return false;
  bool answer = confirmAnswers.front();
  confirmAnswers.pop_front();
  return answer;
}

std::string HeadlessBackend::RequestFile(const std::string& t, const std::string&, bool,
                                         const std::string& initialPath) {
  fileRequests.push_back(t);
  fileRequestPaths.push_back(initialPath);
  if (fileAnswers.empty()) return "";
  std::string answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}
