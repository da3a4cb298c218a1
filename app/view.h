// The main view: the current result fitted into the 480x480 square at (160, 24), dragged with a
// mouse button and zoomed with the wheel about the pointer.
#pragma once

struct TRectMouseInteraction;

inline constexpr int kViewLeft = 160, kViewTop = 24, kViewSize = 480;

// Sets ViewZoom, ViewX, ViewY for a CurrentImageW x CurrentImageH picture.
void FitView();

// Drag and wheel handling for one frame, from the region's state after its update.
void HandleViewInteraction(const TRectMouseInteraction& region, int wheelNotches);

// Draws CurrentImage at the view's position and zoom (nothing when there is no current result).
void DrawMainView();
