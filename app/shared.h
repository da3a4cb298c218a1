// The objects that the main screen and the filter dialogs share, created once at start-up in a
// fixed order (CreateSharedObjects). Nothing rebuilds them later except the preview-size dialog.
#pragma once

#include <array>

#include "controls/action.h"
#include "controls/buttons.h"
#include "controls/mouse_region.h"
#include "controls/slider.h"
#include "docks/horizontal_dock.h"
#include "docks/vertical_dock.h"
#include "platform/platform.h"

extern PixmapPtr ThumbFramePixmap;
extern TMacDockImitat_Vertikal_Right ResultDock;
extern TMacDockImitat_Vertikal_Left FilterDock;
extern TMacDockImitat_Horizontal MenuDock;
extern ImagePtr MainBackground;
extern std::array<TVerticalSlider, 6> FilterSliders;
extern TOvalButton HelpButton, ApplyButton, CancelButton;
extern ImagePtr ProgressFrameImage, ProgressStripeImage, BubbleImage;
extern FontPtr AppFont;
extern ImagePtr DialogBackground;
extern TRectMouseInteraction PreviewInteraction;
extern TRectMouseInteraction ViewInteraction;

// Creates the shared objects after the window is open, in start-up order: Action, TickTimer,
// thumbnail frame, docks, backgrounds, sliders, round buttons, progress and bubble images, font,
// settings, preview square, dialog background, mouse regions, empty history.
void CreateSharedObjects();

// The dialog background with a transparent hole (pure black) one pixel wider than the preview
// square on every side, for the preview square currently in force.
ImagePtr MakeDialogBackground(const PixmapPtr& background);
void PunchPreviewHole(const PixmapPtr& background);

// Derives PreviewH, PreviewLeft, PreviewTop from PreviewW.
void UpdatePreviewSquare();

// A fresh program: platform state aside, every global back to its start-up value.
void ResetProgramState();
