// The frame every filter dialog shares: its widgets, created once at start-up, and the geometry of
// its preview square (size, pan, zoom) with the filter centre.
#pragma once

#include <array>

#include "controls/buttons.h"
#include "controls/mouse_region.h"
#include "controls/slider.h"
#include "platform/platform.h"

extern std::array<TVerticalSlider, 6> FilterSliders;
extern TOvalButton HelpButton, ApplyButton, CancelButton;
extern ImagePtr BubbleImage;
extern ImagePtr DialogBackground;
extern TRectMouseInteraction PreviewInteraction;

// Preview size (the one setting) and the square it gives
extern int PreviewW, PreviewH, PreviewLeft, PreviewTop;

// Preview geometry
extern int PreviewOriginX, PreviewOriginY;
extern float PreviewStep;
extern int PreviewLimitX, PreviewLimitY;
extern float PreviewFirstImageX, PreviewFirstImageY;
extern int PreviewFirstScreenX, PreviewFirstScreenY;
extern int PreviewEndScreenX, PreviewEndScreenY;
extern int DragAnchorX, DragAnchorY;  // shared scratch pair of the main view and the preview

// Centre or axis point of the filters that have one, in picture pixels
extern int CenterX, CenterY;

// The dialog background with a transparent hole (pure black) one pixel wider than the preview
// square on every side, for the preview square currently in force.
ImagePtr MakeDialogBackground(const PixmapPtr& background);
void PunchPreviewHole(const PixmapPtr& background);

// Derives PreviewH, PreviewLeft, PreviewTop from PreviewW.
void UpdatePreviewSquare();

// Puts the preview size, the preview geometry and the centre back to their start-up values.
void ResetFrameGeometry();
// Drops the widgets.
void ResetFrameWidgets();
