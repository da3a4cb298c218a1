// The one platform state object: canvas, drawing state, input, random generator, at-exit work,
// window flag and backend. Held in one place so that ResetPlatform() gives a test a fresh platform.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"

// What later drawing calls use; changed by SetColor, SetAlpha, SetBlend, SetDrawScale, SetTextFont.
struct DrawState {
  int r = 255, g = 255, b = 255;  // 0..255 each
  float alpha = 1.0f;             // 0..1
  int blend = kBlendAlpha;
  float scaleX = 1.0f, scaleY = 1.0f;
  FontPtr font;
};

struct PlatformState {
  std::vector<uint32_t> canvas = std::vector<uint32_t>(size_t(kCanvasW) * kCanvasH, 0xFF000000u);
  DrawState draw;
  InputState input;
  uint32_t randomState = 1;  // as after SeedRandom(0)
  std::vector<std::function<void()>> atExit;
  bool windowOpen = false;
  std::string title;
  std::string fileFolder;  // where the next file chooser opens, "" for the working folder
  std::unique_ptr<Backend> backend;  // created on first use when none was set
  uint64_t canvasGeneration = 0;     // counts writes to the canvas
  uint64_t presentedGeneration = ~uint64_t(0);  // the generation last handed to the backend
  bool canvasFrozen = false;
};

PlatformState& Platform();

// Accessors for the drawing code. Taking the canvas for writing counts as changing it.
inline uint32_t* CanvasData() {
  PlatformState& st = Platform();
  ++st.canvasGeneration;
  return st.canvas.data();
}
inline bool CanvasFrozen() { return Platform().canvasFrozen; }
inline DrawState& CurrentDrawState() { return Platform().draw; }

bool WindowIsOpen();
