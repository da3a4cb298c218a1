/*
 * Defines the state all filter dialogs share as globals: the frame's widgets, the preview square
 * with its pan and zoom values, and the filter centre. After PreviewW changes, UpdatePreviewSquare
 * must run before MakeDialogBackground, because the hole is punched at the square then in force.
 */
#include "filters/frame.h"

std::array<TVerticalSlider, 6> FilterSliders;
TOvalButton HelpButton, ApplyButton, CancelButton;
ImagePtr BubbleImage;
ImagePtr DialogBackground;
TRectMouseInteraction PreviewInteraction;

int PreviewW = 200, PreviewH = 200, PreviewLeft = 300, PreviewTop = 140;

int PreviewOriginX = 0, PreviewOriginY = 0;
float PreviewStep = 1.0f;
int PreviewLimitX = 0, PreviewLimitY = 0;
float PreviewFirstImageX = 0, PreviewFirstImageY = 0;
int PreviewFirstScreenX = 0, PreviewFirstScreenY = 0;
int PreviewEndScreenX = 0, PreviewEndScreenY = 0;
int DragAnchorX = 0, DragAnchorY = 0;

int CenterX = 0, CenterY = 0;

// Centres the square on (400, 240). For example, PreviewW = 200 gives left 300 and top 140, which
// are the start values above.
void UpdatePreviewSquare() {
  PreviewH = PreviewW;
  PreviewLeft = 400 - PreviewW / 2;
  PreviewTop = 240 - PreviewW / 2;
}

void PunchPreviewHole(const PixmapPtr& background) {
  // Both bounds are inclusive, so the zeroed area runs from one pixel before the square to one
  // pixel after it: 202 by 202 pixels for a 200 square.
  for (int y = PreviewTop - 1; y <= PreviewTop + PreviewH; ++y)
    for (int x = PreviewLeft - 1; x <= PreviewLeft + PreviewW; ++x) WritePixel(background, x, y, 0);
}

ImagePtr MakeDialogBackground(const PixmapPtr& background) {
  PunchPreviewHole(background);
  return LoadDrawImage(background);
}

void ResetFrameGeometry() {
  PreviewW = PreviewH = 200;
  PreviewLeft = 300;
  PreviewTop = 140;
  PreviewOriginX = PreviewOriginY = 0;
  PreviewStep = 1.0f;
  PreviewLimitX = PreviewLimitY = 0;
  PreviewFirstImageX = PreviewFirstImageY = 0;
  PreviewFirstScreenX = PreviewFirstScreenY = 0;
  PreviewEndScreenX = PreviewEndScreenY = 0;
  DragAnchorX = DragAnchorY = 0;
  CenterX = CenterY = 0;
}

void ResetFrameWidgets() {
  FilterSliders = {};
  HelpButton = ApplyButton = CancelButton = {};
  BubbleImage.reset();
  DialogBackground.reset();
  PreviewInteraction = {};
}
