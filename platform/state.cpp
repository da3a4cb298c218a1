#include "platform/state.h"

namespace {
PlatformState& Storage() {
  static PlatformState state;
  return state;
}
}  // namespace

PlatformState& Platform() { return Storage(); }

bool WindowIsOpen() { return Platform().windowOpen; }

// Program arguments are not platform state of a run (main sets them once), so they survive.
void ResetPlatform() { Storage() = PlatformState(); }

void SetBackend(std::unique_ptr<Backend> backend) { Platform().backend = std::move(backend); }

Backend& CurrentBackend() {
  auto& b = Platform().backend;
  if (!b) b = std::make_unique<HeadlessBackend>();
  return *b;
}

InputState& CurrentInput() { return Platform().input; }

HeadlessBackend* Headless() { return dynamic_cast<HeadlessBackend*>(&CurrentBackend()); }
