// Xlib's global typedefs Font, Pixmap and KeyCode collide with the platform's own names; Xlib
// gets them under other names here, before any platform header is seen.
#define Font XlibFont
#define Pixmap XlibPixmap
#define KeyCode XlibKeyCode
#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>
#include <FL/gl.h>
#include <FL/x.H>
#include <GL/glx.h>
#undef Font
#undef Pixmap
#undef KeyCode

#include "platform/backend_fltk.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/dialogs_fltk.h"
#include "platform/dropped_file.h"
#include "platform/frame_pacer.h"

namespace {

using Clock = FramePacer::Clock;
constexpr auto kFramePeriod = std::chrono::nanoseconds(16'666'667);

// FLTK key -> virtual-key code, for the keys that are not letters or digits. A code may come
// from several keys (both Enters).
struct NamedKey {
  int vk;
  int flKey;
};
constexpr NamedKey kNamedKeys[] = {
    {kKeyEnter, FL_Enter},       {kKeyEnter, FL_KP_Enter},    {kKeyEscape, FL_Escape},
    {kKeySpace, ' '},            {kKeyPageUp, FL_Page_Up},    {kKeyPageDown, FL_Page_Down},
    {kKeyLeft, FL_Left},         {kKeyUp, FL_Up},             {kKeyRight, FL_Right},
    {kKeyDown, FL_Down},         {kKeyLCtrl, FL_Control_L},   {kKeyRCtrl, FL_Control_R},
    {kKeyLAlt, FL_Alt_L},        {kKeyRAlt, FL_Alt_R},
    {kKeyRAlt, 0xfe03},  // ISO_Level3_Shift: the right Alt key of German layouts (AltGr)
};

int VirtualKey(int flKey) {
  if (flKey >= 'a' && flKey <= 'z') return flKey - 'a' + 'A';  // FLTK reports letters lower-case
  if (flKey >= '0' && flKey <= '9') return flKey;
  for (const NamedKey& k : kNamedKeys)
    if (k.flKey == flKey) return k.vk;
  return 0;
}

// Asks the X server whether any key giving `vk` is physically down.
bool KeyPhysicallyDown(int vk) {
  if (vk >= 'A' && vk <= 'Z') return Fl::get_key(vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return Fl::get_key(vk);
  for (const NamedKey& k : kNamedKeys)
    if (k.vk == vk && Fl::get_key(k.flKey)) return true;
  return false;
}

bool HasGlxExtension(const char* list, const char* name) {
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    const bool startsWord = p == list || p[-1] == ' ';
    if (startsWord && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

// Asks for vsync where the driver offers it. Under Xvfb this is accepted and does nothing; the
// clock paces the frames either way. glXQueryDrawable(GLX_SWAP_INTERVAL_EXT) is avoided on
// purpose: it crashes some Mesa versions.
void TryEnableVsync(Window xid) {
  const char* exts = glXQueryExtensionsString(fl_display, fl_screen);
  if (!exts) return;
  if (HasGlxExtension(exts, "GLX_EXT_swap_control")) {
    auto swapEXT = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
    if (swapEXT) {
      swapEXT(fl_display, xid, 1);
      return;
    }
  }
  if (HasGlxExtension(exts, "GLX_MESA_swap_control")) {
    auto swapMESA = reinterpret_cast<PFNGLXSWAPINTERVALMESAPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    if (swapMESA) swapMESA(1);
  }
}

class FltkBackend;

// The window: one texture holding the last presented canvas, drawn 1:1 (the program opens
// the window at the canvas size; any other size would only stretch the picture).
class CanvasWindow : public Fl_Gl_Window {
 public:
  CanvasWindow(int w, int h, FltkBackend& owner)
      : Fl_Gl_Window(w, h), owner_(owner), frame_(size_t(kCanvasW) * kCanvasH, 0xFF000000u) {}

  // False when the canvas equals the frame shown: drawing that repeats the last frame exactly
  // (a dialog redrawing its background over itself) is not presented again.
  bool SetFrame(const uint32_t* canvas) {
    const size_t bytes = frame_.size() * sizeof(uint32_t);
    if (shownOnce_ && std::memcmp(frame_.data(), canvas, bytes) == 0) return false;
    std::memcpy(frame_.data(), canvas, bytes);
    shownOnce_ = true;
    frameDirty_ = true;
    redraw();
    return true;
  }

  int handle(int event) override;

 protected:
  // Also called by FLTK while a modal dialog is up: the texture still holds the last canvas.
  void draw() override {
    if (!context_valid()) {
      texture_ = 0;  // a new context has none of the old one's objects
      TryEnableVsync(fl_xid(this));
    }
    if (!valid()) SetUpView();
    if (texture_ == 0) CreateTexture();
    if (frameDirty_) {
      glBindTexture(GL_TEXTURE_2D, texture_);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kCanvasW, kCanvasH, GL_BGRA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, frame_.data());
      frameDirty_ = false;
    }
    DrawQuad();
  }

 private:
  // Window pixels with y downwards, so that canvas row 0 lands at the top.
  void SetUpView() {
    glViewport(0, 0, pixel_w(), pixel_h());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w(), h(), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
  }

  void CreateTexture() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Nearest: the window is exactly canvas-sized, and filtering would only blur.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kCanvasW, kCanvasH, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    frameDirty_ = true;
  }

  void DrawQuad() {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2i(0, 0);
    glTexCoord2f(1, 0), glVertex2i(w(), 0);
    glTexCoord2f(1, 1), glVertex2i(w(), h());
    glTexCoord2f(0, 1), glVertex2i(0, h());
    glEnd();
  }

  FltkBackend& owner_;
  std::vector<uint32_t> frame_;
  bool shownOnce_ = false;
  bool frameDirty_ = true;
  GLuint texture_ = 0;
};

class FltkBackend : public Backend {
 public:
  FltkBackend() : start_(Clock::now()) {
    PrepareFltkDialogs();
    // Every window of the program (the main window, its message boxes and choosers) carries the
    // class "lumora"/"Lumora", which desktops match to the desktop entry.
    Fl_Window::default_xclass("lumora");
  }

  bool OpenWindow(int w, int h, const std::string& title) override;
  void SetTitle(const std::string& title) override {
    title_ = title;
    if (win_) win_->copy_label(title_.c_str());
  }
  void Present(const uint32_t* canvas, bool changed, bool paced, InputState& input) override;
  void PumpEvents(InputState& input) override;
  int Millis() override {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
  }
  void SleepUntilMillis(int ms) override {
    std::this_thread::sleep_until(start_ + std::chrono::milliseconds(ms));
  }
  void MoveMouse(int x, int y, InputState& input) override;
  void SetPointerVisible(bool visible) override;
  void Notify(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                          const std::string& initialPath) override;
  [[noreturn]] void Exit(int status) override;

  int HandleEvent(int event);

 private:
  static void OnWindowCallback(Fl_Widget*, void* self);
  bool WindowUsable() const { return win_ && win_->shown(); }
  void Pump(InputState& input);
  void SetPointer(InputState& input) {
    input.mouseX = Fl::event_x();
    input.mouseY = Fl::event_y();
  }
  void KeyEvent(InputState& input, bool down);
  void SetButton(InputState& input, int button, bool down);
  void ApplyDeferredReleases(InputState& input);
  void AfterDialog();
  void ReleaseKeysNowUp(InputState& input);
  void ReleaseButtonsNowUp(InputState& input);

  Clock::time_point start_;
  FramePacer pacer_{kFramePeriod};  // no vsync under Xvfb: the clock paces
  std::unique_ptr<CanvasWindow> win_;
  std::string title_;
  InputState beforeFirstPump_;  // catches events until the platform hands over its input state
  InputState* input_ = &beforeFirstPump_;
  bool closeRequests_ = false;   // a close request not yet handed to the input state
  bool closing_ = false;         // once asked to close, the window may be gone: draw no more
  bool pointerVisible_ = true;
  // A press and its release within one pump (a quick tap, a scripted click) would never be
  // seen by the program; such a release waits for the next pump, so the program sees one frame
  // of the key or button held.
  bool keyPressedInPump_[256] = {};
  bool buttonPressedInPump_[3] = {};
  std::vector<int> deferredKeyUps_;
  std::vector<int> deferredButtonUps_;
};

int CanvasWindow::handle(int event) {
  const int used = owner_.HandleEvent(event);
  return used ? used : Fl_Gl_Window::handle(event);
}

bool FltkBackend::OpenWindow(int w, int h, const std::string& title) {
  if (win_) return true;
  title_ = title;
  win_ = std::make_unique<CanvasWindow>(w, h, *this);
  win_->end();
  win_->copy_label(title_.c_str());
  win_->mode(FL_RGB | FL_DOUBLE);
  win_->size_range(w, h, w, h);  // fixed size, never resizable
  win_->callback(OnWindowCallback, this);
  win_->show();
  if (!win_->shown()) return false;
  win_->wait_for_expose();
  // Without a window manager nothing gives the window the keyboard.
  win_->take_focus();
  if (!pointerVisible_) win_->cursor(FL_CURSOR_NONE);
  return true;
}

void FltkBackend::OnWindowCallback(Fl_Widget*, void* self) {
  // An Escape nobody consumed arrives here as well; only a real close request counts.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  auto* backend = static_cast<FltkBackend*>(self);
  backend->closeRequests_ = true;
  backend->closing_ = true;
}

void FltkBackend::Present(const uint32_t* canvas, bool changed, bool paced, InputState& input) {
  input_ = &input;
  if (paced) std::this_thread::sleep_until(pacer_.Next(Clock::now()));
  // An unchanged frame costs neither the upload nor the swap; the window keeps showing it (and
  // repaints it from the texture when exposed).
  if (changed && WindowUsable() && !closing_ && win_->SetFrame(canvas)) Fl::flush();
  Pump(input);
}

void FltkBackend::PumpEvents(InputState& input) {
  input_ = &input;
  Pump(input);
}

void FltkBackend::Pump(InputState& input) {
  ApplyDeferredReleases(input);
  input.droppedFile.clear();
  if (fl_display) Fl::check();
  if (closeRequests_) {
    input.closeRequested = true;
    closeRequests_ = false;
  }
}

void FltkBackend::ApplyDeferredReleases(InputState& input) {
  for (int vk : deferredKeyUps_) input.key[vk] = false;
  for (int b : deferredButtonUps_) input.button[b] = false;
  deferredKeyUps_.clear();
  deferredButtonUps_.clear();
  std::fill(std::begin(keyPressedInPump_), std::end(keyPressedInPump_), false);
  std::fill(std::begin(buttonPressedInPump_), std::end(buttonPressedInPump_), false);
}

void FltkBackend::SetButton(InputState& input, int button, bool down) {
  if (down) {
    input.button[button] = true;
    buttonPressedInPump_[button] = true;
  } else if (buttonPressedInPump_[button]) {
    deferredButtonUps_.push_back(button);
  } else {
    input.button[button] = false;
  }
}

int FltkBackend::HandleEvent(int event) {
  InputState& in = *input_;
  switch (event) {
    case FL_FOCUS:
      // Keys released while another window had the keyboard never reported their release.
      ReleaseKeysNowUp(in);
      return 1;
    case FL_UNFOCUS:
    case FL_LEAVE:
      return 1;
    case FL_ENTER:
    case FL_MOVE:
    case FL_DRAG:
      SetPointer(in);
      return 1;
    case FL_PUSH:
    case FL_RELEASE: {
      SetPointer(in);
      const int b = Fl::event_button();
      if (b == FL_LEFT_MOUSE) SetButton(in, 1, event == FL_PUSH);
      if (b == FL_RIGHT_MOUSE) SetButton(in, 2, event == FL_PUSH);
      return 1;
    }
    case FL_MOUSEWHEEL:
      SetPointer(in);
      in.wheel -= Fl::event_dy();  // FLTK: -1 away from the user; the program counts that +1
      return 1;
    case FL_KEYDOWN:
    case FL_SHORTCUT:  // a key that reached the window without it holding the focus
      KeyEvent(in, true);
      return 1;
    case FL_KEYUP:
      KeyEvent(in, false);
      return 1;
    // A file dragged over the window is accepted; its path arrives as the paste that follows.
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_LEAVE:
    case FL_DND_RELEASE:
      return 1;
    case FL_PASTE:
      in.droppedFile = DroppedFilePath(std::string(Fl::event_text(), size_t(Fl::event_length())));
      return 1;
    default:
      return 0;
  }
}

void FltkBackend::KeyEvent(InputState& input, bool down) {
  // Motion just before a key can be merged away by FLTK; the key event knows the pointer too.
  SetPointer(input);
  const int vk = VirtualKey(Fl::event_key());
  if (vk && down) {
    input.key[vk] = true;
    keyPressedInPump_[vk] = true;
  } else if (vk && keyPressedInPump_[vk]) {
    deferredKeyUps_.push_back(vk);
  } else if (vk) {
    input.key[vk] = false;
  }
  if (!down) return;
  const char* text = Fl::event_text();
  for (int i = 0; text && i < Fl::event_length(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c < 127) input.chars.push_back(c);
  }
}

void FltkBackend::MoveMouse(int x, int y, InputState& input) {
  input_ = &input;
  if (WindowUsable() && !closing_) {
    XWarpPointer(fl_display, None, fl_xid(win_.get()), 0, 0, 0, 0, x, y);
    XFlush(fl_display);
  }
  input.mouseX = x;
  input.mouseY = y;
}

void FltkBackend::SetPointerVisible(bool visible) {
  pointerVisible_ = visible;
  if (win_) win_->cursor(visible ? FL_CURSOR_DEFAULT : FL_CURSOR_NONE);
}

// A modal dialog leaves nothing focused and swallows the releases of keys and buttons that
// were held when it opened. Flags are only ever cleared here, never set: the key that closed
// the dialog must not reach the program.
void FltkBackend::AfterDialog() {
  if (!WindowUsable()) return;
  win_->take_focus();
  ReleaseKeysNowUp(*input_);
  ReleaseButtonsNowUp(*input_);
}

void FltkBackend::ReleaseKeysNowUp(InputState& input) {
  for (int vk = 0; vk < 256; ++vk)
    if (input.key[vk] && !KeyPhysicallyDown(vk)) input.key[vk] = false;
}

void FltkBackend::ReleaseButtonsNowUp(InputState& input) {
  Window root, child;
  int rootX, rootY, x, y;
  unsigned int mask = 0;
  if (!XQueryPointer(fl_display, fl_xid(win_.get()), &root, &child, &rootX, &rootY, &x, &y, &mask))
    mask = 0;  // pointer on another screen: no button of ours can be held
  if (!(mask & Button1Mask)) input.button[1] = false;
  if (!(mask & Button3Mask)) input.button[2] = false;
}

void FltkBackend::Notify(const std::string& text) {
  FltkMessageBox(text, false, win_.get());
  AfterDialog();
}

bool FltkBackend::Confirm(const std::string& text) {
  const bool yes = FltkMessageBox(text, true, win_.get());
  AfterDialog();
  return yes;
}

std::string FltkBackend::RequestFile(const std::string& title, const std::string& filter,
                                     bool save, const std::string& initialPath) {
  std::string picked = FltkRequestFile(title, filter, save, initialPath, win_.get());
  AfterDialog();
  return picked;
}

void FltkBackend::Exit(int status) {
  if (win_) {
    win_->hide();
    Fl::flush();
  }
  std::exit(status);
}

}  // namespace

std::unique_ptr<Backend> MakeFltkBackend() { return std::make_unique<FltkBackend>(); }

void SetWindowIcons(const std::vector<PixmapPtr>& icons) {
  std::vector<std::vector<uchar>> rgba;
  std::vector<std::unique_ptr<Fl_RGB_Image>> images;
  for (const PixmapPtr& p : icons) {
    if (!p || p->w <= 0 || p->h <= 0) continue;
    std::vector<uchar>& bytes = rgba.emplace_back(size_t(p->w) * size_t(p->h) * 4);
    for (size_t i = 0; i < size_t(p->w) * size_t(p->h); ++i) {
      const uint32_t argb = p->px[i];
      bytes[4 * i] = uchar(argb >> 16);
      bytes[4 * i + 1] = uchar(argb >> 8);
      bytes[4 * i + 2] = uchar(argb);
      bytes[4 * i + 3] = uchar(argb >> 24);
    }
    images.push_back(std::make_unique<Fl_RGB_Image>(bytes.data(), p->w, p->h, 4));
  }
  std::vector<const Fl_RGB_Image*> list;
  for (const auto& image : images) list.push_back(image.get());
  if (!list.empty()) Fl_Window::default_icons(list.data(), int(list.size()));  // copies them
}
