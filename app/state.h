// Program-wide data of the main screen: the main view and where the settings live. One reset puts
// it, the document and the filter frame back to the start-up values, so a test can begin from a
// fresh program.
#pragma once

#include <string>

#include "document/document.h"
#include "filters/frame.h"

// Main view
extern int ViewX, ViewY;
extern float ViewZoom;

extern std::string SettingsPath;

// Puts every value of the program, the document and the filter frame back to its start-up value
// and drops pixmaps, images and planes.
void ResetProgramData();
