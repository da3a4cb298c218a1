// A small program on the real window backend, for the end-to-end tests of the backend alone:
// known colours at known places, one stdout line per second with the frame rate, one line per
// input change, and a few keys that open the dialogs.
//
//   lumora-backend-demo [--unpaced] [--notify-first]
//
// Each second it prints "fps RATE flip_ms MS": MS is the mean time spent in Flip per frame. With
// --unpaced (Flip(0)) that is the cost of presenting one frame; paced it includes the wait.
// --notify-first shows a message before the window opens.
//
// Keys: Escape ends with status 3; Q asks a question, N shows a message, F asks for a file to
// open, S for a file to save, M moves the pointer to (640, 480). A close request ends with
// status 0.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/backend_fltk.h"
#include "platform/platform.h"

namespace {

void DrawScene() {
  Cls();
  SetBlend(kBlendAlpha);
  SetAlpha(1.0f);
  struct Block {
    int x, y, r, g, b;
  };
  // Asymmetric on purpose: a flipped or mirrored window shows other colours at these places.
  const Block blocks[] = {{0, 0, 255, 0, 0},       {700, 0, 0, 255, 0},    {0, 500, 0, 0, 255},
                          {700, 500, 255, 255, 255}, {350, 250, 255, 255, 0}};
  for (const Block& b : blocks) {
    SetColor(b.r, b.g, b.b);
    DrawRect(float(b.x), float(b.y), 100, 100);
  }
  SetColor(255, 255, 255);
  DrawTextAt("Lumora backend demo: Esc ends, Q asks, N tells, F opens, S saves", 110, 20);
  SetColor(255, 128, 0);
  DrawRect(float(MouseXPos() - 2), float(MouseYPos() - 2), 5, 5);
}

// Prints what changed since the last frame, so that a test can follow the input.
class InputReporter {
 public:
  void Report() {
    for (int b = 1; b <= 2; ++b) {
      const bool down = MouseButtonDown(b);
      if (down != button_[b])
        std::printf("button %d %s at %d %d\n", b, down ? "down" : "up", MouseXPos(), MouseYPos());
      button_[b] = down;
    }
    const int wheel = MouseWheelPos();
    if (wheel != wheel_) std::printf("wheel %d\n", wheel);
    wheel_ = wheel;
    for (int k = 1; k < 256; ++k) {
      const bool down = KeyIsDown(k);
      if (down != key_[k]) std::printf("key %d %s\n", k, down ? "down" : "up");
      key_[k] = down;
    }
    while (const int c = NextChar()) std::printf("char %d\n", c);
  }
  bool Pressed(int k) const { return key_[k]; }

 private:
  bool button_[3] = {};
  int wheel_ = 0;
  bool key_[256] = {};
};

// Runs a dialog when its key goes down (not on every frame it stays held).
void DialogKeys(const bool before[256], const InputReporter& now) {
  auto pressed = [&](int k) { return now.Pressed(k) && !before[k]; };
  if (pressed('Q')) std::printf("confirm %d\n", Confirm("Wirklich beenden?") ? 1 : 0);
  if (pressed('N')) {
    Notify("Eine Nachricht mit @-Zeichen und 100% Text.");
    std::printf("notified\n");
  }
  if (pressed('F'))
    std::printf("file '%s'\n", RequestFile("Bild laden:", "Bilder:jpg,png,bmp;", false, "").c_str());
  if (pressed('S'))
    std::printf("save '%s'\n", RequestFile("Bild speichern:", "Bilder:jpg,png", true, "").c_str());
  if (pressed('M')) {
    MoveMouse(640, 480);
    std::printf("moved to %d %d\n", MouseXPos(), MouseYPos());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  bool paced = true, notifyFirst = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--unpaced") paced = false;
    if (arg == "--notify-first") notifyFirst = true;
  }
  SetBackend(MakeFltkBackend());
  SetAppTitle("Lumora 1.2");
  if (notifyFirst) {
    Notify("Noch ist kein Fenster offen.");
    std::printf("notified before window\n");
  }
  if (!OpenGraphicsWindow(800, 600, 0, 60, 0)) {
    std::fprintf(stderr, "no window\n");
    return 1;
  }
  if (FontPtr font = LoadTextFont("images/fontin.ttf", 12, 4)) SetTextFont(font);

  using Clock = std::chrono::steady_clock;
  InputReporter input;
  auto secondStart = Clock::now();
  int frames = 0;
  double presentSeconds = 0;
  for (;;) {
    DrawScene();
    const auto before = Clock::now();
    Flip(paced ? -1 : 0);
    presentSeconds += std::chrono::duration<double>(Clock::now() - before).count();
    ++frames;

    bool held[256];
    for (int k = 0; k < 256; ++k) held[k] = input.Pressed(k);
    input.Report();
    if (input.Pressed(kKeyEscape)) {
      std::printf("escape\n");
      CurrentBackend().Exit(3);
    }
    DialogKeys(held, input);
    if (CloseRequested()) {
      std::printf("close requested\n");
      EndProgram();
    }

    const double elapsed = std::chrono::duration<double>(Clock::now() - secondStart).count();
    if (elapsed >= 1.0) {
      std::printf("fps %.1f flip_ms %.2f\n", frames / elapsed, 1000.0 * presentSeconds / frames);
      secondStart = Clock::now();
      frames = 0;
      presentSeconds = 0;
    }
  }
}
