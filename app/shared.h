// The objects that the main screen and the filter dialogs share, created once at start-up in a
// fixed order (CreateSharedObjects). Nothing rebuilds them later except the preview-size dialog.
#pragma once

#include <array>

#include "controls/action.h"
#include "controls/mouse_region.h"
#include "controls/progress.h"
#include "docks/horizontal_dock.h"
#include "docks/vertical_dock.h"
#include "filters/frame.h"
#include "platform/platform.h"

extern PixmapPtr ThumbFramePixmap;
extern TMacDockImitat_Vertikal_Right ResultDock;
extern TMacDockImitat_Vertikal_Left FilterDock;
extern TMacDockImitat_Horizontal MenuDock;
extern ImagePtr MainBackground;
extern FontPtr AppFont;
extern TRectMouseInteraction ViewInteraction;

// Creates the shared objects after the window is open, in start-up order: Action, TickTimer,
// thumbnail frame, docks, backgrounds, sliders, round buttons, progress and bubble images, font,
// settings, preview square, dialog background, mouse regions, empty history.
void CreateSharedObjects();

// A fresh program: platform state aside, every global back to its start-up value.
void ResetProgramState();
