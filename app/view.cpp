/*
 * Places the current result in the main view via the shared ViewX, ViewY and ViewZoom: FitView
 * sets them, HandleViewInteraction drags and zooms them each frame, DrawMainView draws with them.
 */
#include "app/view.h"

#include <algorithm>

#include "app/state.h"
#include "controls/mouse_region.h"
#include "platform/platform.h"

// The zoom is stored as float first; the positions are then computed in double from that stored
// value and truncated, which is why an 800x600 picture lands at y 83, not 84.
void FitView() {
  const double w = CurrentImageW, h = CurrentImageH;
  // Pictures over 480 on the long side scale to 480 and centre on the other axis about (400, 264);
  // others keep zoom 1, centred on both.
  if (CurrentImageW >= CurrentImageH) {
    if (CurrentImageW > kViewSize) {
      ViewZoom = float(480.0 / w);
      ViewX = kViewLeft;
      ViewY = TruncToInt(264.0 - 0.5 * double(ViewZoom) * h);
      return;
    }
  } else if (CurrentImageH > kViewSize) {
    ViewZoom = float(480.0 / h);
    ViewX = TruncToInt(400.0 - 0.5 * double(ViewZoom) * w);
    ViewY = kViewTop;
    return;
  }
  ViewZoom = 1.0f;
  ViewX = TruncToInt(400.0 - 0.5 * w);
  ViewY = TruncToInt(264.0 - 0.5 * h);
}

void HandleViewInteraction(const TRectMouseInteraction& region, int wheelNotches) {
  if (region.activ == 2) {
    // Pressing stores the pointer's offset from the view origin; dragging keeps it.
    DragAnchorX = region.Touchposition[0] - ViewX;
    DragAnchorY = region.Touchposition[1] - ViewY;
  } else if (region.activ == 3) {
    ViewX = region.Moveposition[0] - DragAnchorX;
    ViewY = region.Moveposition[1] - DragAnchorY;
  } else if (region.wheelTurned(wheelNotches)) {
    const int tx = region.Touchposition[0], ty = region.Touchposition[1];
    // The picture point under the pointer is taken before zooming so it stays there; positive
    // notches zoom out, never below 0.1.
    DragAnchorX = TruncToInt((tx - ViewX) / double(ViewZoom));
    DragAnchorY = TruncToInt((ty - ViewY) / double(ViewZoom));
    ViewZoom = std::max(0.1f, float(ViewZoom - 0.1f * float(wheelNotches)));
    ViewX = TruncToInt(tx - DragAnchorX * double(ViewZoom));
    ViewY = TruncToInt(ty - DragAnchorY * double(ViewZoom));
  }
}

void DrawMainView() {
  if (CurrentResult < 0 || !CurrentImage) return;
  SetDrawScale(ViewZoom, ViewZoom);
  DrawImageFrame(CurrentImage, float(ViewX), float(ViewY), 0);
}
