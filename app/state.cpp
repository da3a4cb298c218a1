/*
 * Defines the view and settings globals and resets them with the document.
 */
#include "app/state.h"

int ViewX = 0, ViewY = 0;
float ViewZoom = 1.0f;
std::string SettingsPath;

void ResetProgramData() {
  ResetDocument();
  ResetFrameGeometry();
  ViewX = ViewY = 0;
  ViewZoom = 1.0f;
  SettingsPath.clear();
}
