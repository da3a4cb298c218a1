// The platform layer: every drawing, input, pixmap, file, dialog, timing and process operation the
// program uses, under the names the rest of the code calls them by. Everything draws into one
// 800x600 ARGB software canvas; a backend (real X11/GL window or headless) shows it on Flip.
//
// Data contract
// - Pixel: uint32_t ARGB, alpha bits 24-31, red 16-23, green 8-15, blue 0-7.
// - Pixmap: w*h pixels, row-major (index y*w + x), origin top-left. Format kRGB24 keeps alpha
//   bits as 0xFF and ReadPixel reports 255; kARGB32 stores alpha as given.
// - Image (drawable): one or more frames of equal size, each with a handle (drawing origin
//   inside the frame; top-left unless CentreImageHandle). Sources without alpha get pure black
//   (0,0,0) transparent. Failing loads return nullptr; nothing here throws or aborts.
// - Angles in degrees. Float -> int truncates toward zero.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/unfilled_vector.h"

// ---------------------------------------------------------------------------------------------
// Pixmaps
enum PixmapFormat { kRGB24 = 0, kARGB32 = 1 };

struct Pixmap {
  int w = 0;
  int h = 0;
  PixmapFormat format = kARGB32;
  UnfilledVector<uint32_t> px;  // row-major ARGB
  uint32_t& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
  uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
  bool HasAlpha() const { return format == kARGB32; }
};
using PixmapPtr = std::shared_ptr<Pixmap>;

// Largest picture accepted by LoadPixmap/NewPixmap, checked before any allocation. Fuzz builds
// take far smaller ones, so that no input costs more than a moment.
constexpr int kMaxPixmapSide = 30000;
#ifdef LUMORA_FUZZ_MAX_PIXELS
constexpr int64_t kMaxPixmapPixels = LUMORA_FUZZ_MAX_PIXELS;
#else
constexpr int64_t kMaxPixmapPixels = 80'000'000;
#endif

PixmapPtr NewPixmap(int w, int h, PixmapFormat format);            // all pixels 0 (RGB24: opaque black)
// Pixels left unset, for a caller that writes every one of them before anything reads it.
PixmapPtr NewPixmapToFill(int w, int h, PixmapFormat format);
// The pixel memory of a large picture nobody else holds, kept for the next NewPixmapToFill of
// its size, which then writes into pages already in place instead of having the system clear
// fresh ones (on some virtual machines that costs more than many a filter). One at a time; a
// large request of another size lets it go.
void KeepPixelsForNextPixmap(PixmapPtr p);
// Gives the kept memory back to the system: when another picture's memory serves instead.
void LetGoOfSparePixels();
PixmapPtr CopyPixmap(const PixmapPtr& p);
int PixmapW(const PixmapPtr& p);
int PixmapH(const PixmapPtr& p);
PixmapPtr ScalePixmap(const PixmapPtr& p, int w, int h);  // linear between neighbouring pixels
uint32_t ReadPixel(const PixmapPtr& p, int x, int y);     // alpha 255 for kRGB24
void WritePixel(const PixmapPtr& p, int x, int y, uint32_t argb);
void ClearPixels(const PixmapPtr& p, uint32_t argb);

// ---------------------------------------------------------------------------------------------
// Drawable images
struct Image;  // opaque: frames, handle, filtered copies for shrinking
using ImagePtr = std::shared_ptr<Image>;

ImagePtr LoadDrawImage(const PixmapPtr& source);
// Frames `first` .. `first + count - 1` of the cellW x cellH cells of `source`, row after row.
ImagePtr LoadDrawAnimImage(const PixmapPtr& source, int cellW, int cellH, int first, int count);
void CentreImageHandle(const ImagePtr& image);
void SetImageHandle(const ImagePtr& image, float x, float y);
int ImageW(const ImagePtr& image);  // frame width
int ImageH(const ImagePtr& image);  // frame height
int ImageFrames(const ImagePtr& image);
PixmapPtr LockImagePixmap(const ImagePtr& image);  // the pixmap behind frame 0 (shared, not a copy)
// The reduced copies of frame 0 made so far that have at most maxPixels pixels, copied: another
// image of the same pixels that adopts them is drawn small without reducing the picture anew.
struct ImageReductions;
using ImageReductionsPtr = std::shared_ptr<const ImageReductions>;
ImageReductionsPtr SmallReductions(const ImagePtr& image, int64_t maxPixels);
void AdoptReductions(const ImagePtr& image, const ImageReductionsPtr& reductions);  // same size only

// ---------------------------------------------------------------------------------------------
// Canvas drawing (800x600). State persists until changed.
constexpr int kCanvasW = 800;
constexpr int kCanvasH = 600;
enum BlendMode { kBlendAlpha = 3, kBlendLight = 4 };

void Cls();                                   // whole canvas to opaque black
void SetColor(int r, int g, int b);           // each limited to 0..255
void SetAlpha(float a);                       // limited to 0..1
void SetBlend(int mode);                      // 3 alpha, 4 additive light
void SetDrawScale(float sx, float sy);        // about the handle; negative mirrors
void GetColor(int& r, int& g, int& b);
float GetAlpha();
int GetBlend();
void GetDrawScale(float& sx, float& sy);
void Plot(float x, float y);
void DrawRect(float x, float y, float w, float h);
// Plot for previews: blends exactly like SetAlpha(A / 255.0), SetColor(R, G, B), Plot(x, y)
// under the current blend mode; leaves colour and alpha unchanged.
void PlotARGB(int x, int y, uint32_t argb);
void DrawImageFrame(const ImagePtr& image, float x, float y, int frame);
void DrawImage(const ImagePtr& image, float x, float y);  // frame 0

// Text: FreeType, top-left anchored, current colour/alpha/scale.
struct Font;
using FontPtr = std::shared_ptr<Font>;
FontPtr LoadTextFont(const std::string& source, int size, int style);
void SetTextFont(const FontPtr& font);
void DrawTextAt(const std::string& text, float x, float y);
int TextPixelWidth(const std::string& text);
int TextPixelHeight();

// Direct access for tests, benchmarks and backends: 800*600 ARGB, row-major.
const uint32_t* CanvasPixels();
uint32_t CanvasPixel(int x, int y);
// Grows with every drawing call that may have changed the canvas; Flip presents a frame only
// when it grew since the last one.
uint64_t CanvasGeneration();
// While frozen, drawing calls leave the canvas as it is: a frame loop whose frame would repeat
// the canvas still runs its controls' logic but skips their raster work.
void FreezeCanvas(bool frozen);

// ---------------------------------------------------------------------------------------------
// Window and input
bool OpenGraphicsWindow(int w, int h, int depth, int hertz, int flags);
void SetAppTitle(const std::string& title);
std::string AppTitle();
void Flip(int sync);  // -1: wait for the next 60 Hz tick; 0: present at once. Clears nothing.

int MouseXPos();
int MouseYPos();
bool MouseButtonDown(int button);  // 1 left, 2 right
int MouseWheelPos();               // +1 per notch rolled away from the user
bool KeyIsDown(int code);          // virtual-key codes, see below
int NextChar();                    // next typed character or 0
void FlushKeyboard();
void FlushMouseButtons();  // also sets the wheel sum to 0
bool CloseRequested();     // true once per request
// The file dropped on the window in the last Flip's events (a path), once; "" when none. A drop
// not taken before the next Flip is forgotten, so a drop on a dialog never reaches the main screen.
std::string DroppedFile();
void MoveMouse(int x, int y);
void HidePointer();
void ShowPointer();

enum KeyCode {
  kKeyEnter = 13, kKeyEscape = 27, kKeySpace = 32, kKeyPageUp = 33, kKeyPageDown = 34,
  kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40,
  kKeyLCtrl = 162, kKeyRCtrl = 163, kKeyLAlt = 164, kKeyRAlt = 165
};

// ---------------------------------------------------------------------------------------------
// Dialogs
void Notify(const std::string& text, bool serious = false);
bool Confirm(const std::string& text, bool serious = false);
// With an empty initialPath the chooser opens in the folder of the file last chosen, or of the
// file given to RememberFileFolder.
std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                        const std::string& initialPath);
void RememberFileFolder(const std::string& file);

// ---------------------------------------------------------------------------------------------
// Time and chance
int MilliSecsNow();
struct TickTimer;
using TickTimerPtr = std::shared_ptr<TickTimer>;
TickTimerPtr CreateTickTimer(float hz);
void WaitTick(const TickTimerPtr& timer);

void SeedRandom(int seed);
float RandomFloat(float a, float b);  // [min, max)
int RandomInt(int a, int b);          // both ends included, either order; always one step
uint32_t RandomState();               // the generator state, to replay draws exactly
void SetRandomState(uint32_t state);  // 1 .. 2^31 - 2 (others are reduced, 0 gives 1)
double SinDeg(double deg);
double CosDeg(double deg);
double TanDeg(double deg);
double ATan2Deg(double y, double x);
int TruncToInt(double v);  // toward zero, also for negatives; saturates at the int range

// ---------------------------------------------------------------------------------------------
// Files and process
int FileKind(const std::string& path);  // 0 nothing, 1 regular file, 2 directory
std::string AbsolutePath(const std::string& path);
struct Stream;
using StreamPtr = std::shared_ptr<Stream>;
StreamPtr OpenFileForRead(const std::string& path);
StreamPtr OpenFileForWrite(const std::string& path);
bool ReadInt(const StreamPtr& s, int32_t& value);  // little-endian; false at end of file
bool WriteInt(const StreamPtr& s, int32_t value);  // little-endian
bool Close(const StreamPtr& s);                    // false when flushing or closing failed
size_t StreamSize(const StreamPtr& s);
// From now on SIGHUP, SIGINT and SIGTERM remove the temporary files of saves still being written
// before they end the process as they would have (for programs run from a terminal).
void RemoveTemporaryFilesOnSignals();
// Why the last LoadPixmapFromFile, SavePixmapAs*, OpenFileForWrite or Close on this thread failed,
// in words for a command-line user ("No such file or directory", "No space left on device",
// "not a picture it reads", ...). Not for the window: its messages have fixed texts.
std::string LastFileError();

std::vector<std::string> ProgramArgs();
void SetProgramArgs(int argc, char** argv);
void RegisterAtExit(std::function<void()> handler);
[[noreturn]] void EndProgram();  // runs the handlers (last registered first), then status 0
