#include "filters/preview.h"

#include <algorithm>

#include "document/document.h"
#include "filters/frame.h"
#include "platform/platform.h"

namespace {
// The picture at 1:1, centred in the square.
void FitOneToOne() {
  PreviewStep = 1.0f;
  PreviewOriginX = TruncToInt(PreviewLeft + 0.5 * (PreviewW - MaxX));
  PreviewOriginY = TruncToInt(PreviewTop + 0.5 * (PreviewH - MaxY));
  PreviewLimitX = MaxX;
  PreviewLimitY = MaxY;
}
}  // namespace

// The longer side decides the step (a square picture counts as landscape); sizes are compared
// as MaxX/MaxY, not width/height. The limits keep every truncated sample at or below MaxX, MaxY.
void FitPreview() {
  if (MaxX >= MaxY && MaxX > PreviewW) {
    PreviewStep = float(double(MaxX) / PreviewW);
    PreviewOriginX = PreviewLeft;
    PreviewLimitX = TruncToInt(MaxX + 1 - double(PreviewStep));
    PreviewOriginY = TruncToInt(PreviewTop + 0.5 * (PreviewH - MaxY / double(PreviewStep)));
    PreviewLimitY = TruncToInt(MaxY + 1 - double(PreviewStep));
  } else if (MaxX < MaxY && MaxY > PreviewH) {
    PreviewStep = float(double(MaxY) / PreviewH);
    PreviewOriginY = PreviewTop;
    PreviewLimitY = TruncToInt(MaxY + 1 - double(PreviewStep));
    PreviewOriginX = TruncToInt(PreviewLeft + 0.5 * (PreviewW - MaxX / double(PreviewStep)));
    PreviewLimitX = TruncToInt(MaxX + 1 - double(PreviewStep));
  } else {
    FitOneToOne();
  }
  UpdatePreviewScan();
}

void UpdatePreviewScan() {
  PreviewFirstImageX = float(std::max(0.0, double(PreviewLeft - PreviewOriginX) * PreviewStep));
  PreviewFirstImageY = float(std::max(0.0, double(PreviewTop - PreviewOriginY) * PreviewStep));
  PreviewFirstScreenX = std::max(PreviewLeft, PreviewOriginX);
  PreviewFirstScreenY = std::max(PreviewTop, PreviewOriginY);
  PreviewEndScreenX = PreviewLeft + PreviewW;
  PreviewEndScreenY = PreviewTop + PreviewH;
}

void PreviewPanStart(int touchX, int touchY) {
  DragAnchorX = touchX - PreviewOriginX;
  DragAnchorY = touchY - PreviewOriginY;
}

// No bound on the origin: the picture may leave the square entirely.
void PreviewPanMove(int moveX, int moveY) {
  PreviewOriginX = moveX - DragAnchorX;
  PreviewOriginY = moveY - DragAnchorY;
  UpdatePreviewScan();
}

// Keeps the picture point under the pointer (truncated to whole pixels) in place. A positive
// delta shrinks the picture by 0.2 picture pixels per screen pixel and notch, without limit; a
// negative one magnifies down to a step of 0.01.
void PreviewZoom(int touchX, int touchY, int wheelDelta) {
  DragAnchorX = TruncToInt(1.0 * (touchX - PreviewOriginX) * PreviewStep);
  DragAnchorY = TruncToInt(1.0 * (touchY - PreviewOriginY) * PreviewStep);
  PreviewStep = float(std::max(0.01, double(PreviewStep) + 0.2 * wheelDelta));
  PreviewOriginX = TruncToInt(touchX - 1.0 * DragAnchorX / PreviewStep);
  PreviewOriginY = TruncToInt(touchY - 1.0 * DragAnchorY / PreviewStep);
  UpdatePreviewScan();
}

PreviewScan CurrentPreviewScan() {
  PreviewScan scan;
  scan.firstScreenX = PreviewFirstScreenX;
  scan.firstScreenY = PreviewFirstScreenY;
  const float step = PreviewStep;
  float u = PreviewFirstImageX;
  for (int sx = PreviewFirstScreenX; u <= float(PreviewLimitX) && sx < PreviewEndScreenX; ++sx) {
    scan.u.push_back(u);
    u = u + step;  // float32 addition, as the scan walks
  }
  float v = PreviewFirstImageY;
  for (int sy = PreviewFirstScreenY; v <= float(PreviewLimitY) && sy < PreviewEndScreenY; ++sy) {
    scan.v.push_back(v);
    v = v + step;
  }
  return scan;
}

// PlotARGB blends exactly as SetAlpha(A / 255.0); SetColor(R, G, B); Plot(sx, sy) would, without
// three calls and their clamping per pixel.
void PlotPreviewColours(const PreviewScan& scan, const std::vector<uint32_t>& argb, PreviewAlpha alpha) {
  const size_t rows = scan.v.size();
  for (size_t i = 0; i < scan.u.size(); ++i) {
    const int sx = scan.firstScreenX + int(i);
    const uint32_t* column = argb.data() + i * rows;
    for (size_t j = 0; j < rows; ++j) {
      uint32_t c = column[j];
      if (alpha == PreviewAlpha::kZeroHides && c >> 24 == 0) continue;
      if (alpha != PreviewAlpha::kPicture) c |= 0xFF000000u;
      PlotARGB(sx, scan.firstScreenY + int(j), c);
    }
  }
}
