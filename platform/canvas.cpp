// Canvas drawing. Minimal placeholder so the library links; the real rasteriser replaces it.
#include <algorithm>

#include "platform/state.h"

void Cls() { std::fill(Platform().canvas.begin(), Platform().canvas.end(), 0xFF000000u); }
void SetColor(int r, int g, int b) {
  auto& d = CurrentDrawState();
  d.r = r;
  d.g = g;
  d.b = b;
}
void SetAlpha(float a) { CurrentDrawState().alpha = a; }
void SetBlend(int mode) { CurrentDrawState().blend = mode; }
void SetDrawScale(float sx, float sy) {
  CurrentDrawState().scaleX = sx;
  CurrentDrawState().scaleY = sy;
}
void GetColor(int& r, int& g, int& b) {
  r = CurrentDrawState().r;
  g = CurrentDrawState().g;
  b = CurrentDrawState().b;
}
float GetAlpha() { return CurrentDrawState().alpha; }
int GetBlend() { return CurrentDrawState().blend; }
void GetDrawScale(float& sx, float& sy) {
  sx = CurrentDrawState().scaleX;
  sy = CurrentDrawState().scaleY;
}
void Plot(float, float) {}
void DrawRect(float, float, float, float) {}
void DrawImageFrame(const ImagePtr&, float, float, int) {}
void DrawImage(const ImagePtr& image, float x, float y) { DrawImageFrame(image, x, y, 0); }

const uint32_t* CanvasPixels() { return CanvasData(); }
uint32_t CanvasPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= kCanvasW || y >= kCanvasH) return 0;
  return CanvasData()[size_t(y) * kCanvasW + size_t(x)];
}
