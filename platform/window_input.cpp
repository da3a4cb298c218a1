// Window, Flip, input queries and dialog routing: thin calls into the backend and the InputState
// it fills.
#include <algorithm>
#include <utility>

#include "platform/state.h"

bool OpenGraphicsWindow(int w, int h, int, int, int) {
  auto& st = Platform();
  // The window opens under whatever title SetAppTitle stored earlier; the three trailing
  // parameters are ignored.
  st.windowOpen = CurrentBackend().OpenWindow(w, h, st.title);
  return st.windowOpen;
}

void SetAppTitle(const std::string& title) {
  auto& st = Platform();
  st.title = title;
  if (st.windowOpen) CurrentBackend().SetTitle(title);
}

std::string AppTitle() { return Platform().title; }

void Flip(int sync) {
  auto& st = Platform();
  // Storing the generation before Present means a second Flip with no new canvas generation tells
  // the backend nothing changed.
  const bool changed = st.canvasGeneration != st.presentedGeneration;
  st.presentedGeneration = st.canvasGeneration;
  CurrentBackend().Present(st.canvas.data(), changed, sync != 0, st.input);
}

int MouseXPos() { return CurrentInput().mouseX; }
int MouseYPos() { return CurrentInput().mouseY; }

bool MouseButtonDown(int button) {
  // Only buttons 1 and 2 are reported; any other index reads as up instead of indexing the array.
  return button >= 1 && button <= 2 && CurrentInput().button[button];
}

int MouseWheelPos() { return CurrentInput().wheel; }

// Codes outside 0..255 read as not held.
bool KeyIsDown(int code) { return code >= 0 && code < 256 && CurrentInput().key[code]; }

int NextChar() {
  auto& chars = CurrentInput().chars;
  // 0 means no character is queued.
  if (chars.empty()) return 0;
  int c = chars.front();
  chars.pop_front();
  return c;
}

void FlushKeyboard() {
  auto& in = CurrentInput();
  std::fill(std::begin(in.key), std::end(in.key), false);
  in.chars.clear();
}

void FlushMouseButtons() {
  auto& in = CurrentInput();
  std::fill(std::begin(in.button), std::end(in.button), false);
  in.wheel = 0;
}

bool CloseRequested() {
  auto& in = CurrentInput();
  bool requested = in.closeRequested;
  // Reading the flag clears it, so each close request is reported once.
  in.closeRequested = false;
  return requested;
}

// Taking the path empties it, so each dropped file is returned once and later calls get an empty
// string.
std::string DroppedFile() { return std::exchange(CurrentInput().droppedFile, std::string()); }

void MoveMouse(int x, int y) { CurrentBackend().MoveMouse(x, y, CurrentInput()); }
void HidePointer() { CurrentBackend().SetPointerVisible(false); }
void ShowPointer() { CurrentBackend().SetPointerVisible(true); }

// A key or button released while a modal dialog had the focus never reaches us as a release, so
// it would stay held forever after the dialog.
static void ForgetHeldInput() {
  auto& in = CurrentInput();
  std::fill(std::begin(in.key), std::end(in.key), false);
  std::fill(std::begin(in.button), std::end(in.button), false);
}

void Notify(const std::string& text, bool) {
  CurrentBackend().Notify(text);
  ForgetHeldInput();
}

bool Confirm(const std::string& text, bool) {
  bool yes = CurrentBackend().Confirm(text);
  ForgetHeldInput();
  return yes;
}

std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                        const std::string& initialPath) {
  // An empty initialPath starts the dialog in the folder of the last file chosen.
  const std::string& start = initialPath.empty() ? Platform().fileFolder : initialPath;
  std::string path = CurrentBackend().RequestFile(title, filter, save, start);
  ForgetHeldInput();
  // A cancelled dialog returns empty and leaves the remembered folder alone.
  if (!path.empty()) RememberFileFolder(path);
  return path;
}

void RememberFileFolder(const std::string& file) {
  const std::string absolute = AbsolutePath(file);
  // The folder keeps its trailing slash: /home/a/b.png gives /home/a/. A path without any '/'
  // changes nothing.
  const size_t slash = absolute.find_last_of('/');
  if (slash != std::string::npos) Platform().fileFolder = absolute.substr(0, slash + 1);
}
