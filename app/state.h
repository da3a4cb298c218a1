// Program-wide data shared by the main screen and the filter dialogs: the result history, the
// channel planes, the main view, the preview geometry and the filter centre. One reset puts all of
// it back to the start-up values, so a test can begin from a fresh program.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// Result history
inline constexpr int kHistorySlots = 8;
extern std::array<PixmapPtr, kHistorySlots> ResultPixmaps;
extern int LastResult;     // newest filled slot, -1 when empty
extern int CurrentResult;  // -1 when none
extern int PlanesResult;   // slot the planes belong to, -1 when stale
extern ImagePtr CurrentImage;
extern int CurrentImageW, CurrentImageH;

// Channel planes of the working picture, each stored column after column: [x, y] lies at
// x * (MaxY + 1) + y.
extern BigVector<uint8_t> PlaneA, PlaneR, PlaneG, PlaneB;
extern int MaxX, MaxY;
inline size_t PlaneIndex(int x, int y) { return size_t(x) * size_t(MaxY + 1) + size_t(y); }

// Main view
extern int ViewX, ViewY;
extern float ViewZoom;
extern int DragAnchorX, DragAnchorY;  // shared scratch pair of the main view and the preview

// Preview size (the one setting) and the square it gives
extern int PreviewW, PreviewH, PreviewLeft, PreviewTop;
extern std::string SettingsPath;

// Preview geometry
extern int PreviewOriginX, PreviewOriginY;
extern float PreviewStep;
extern int PreviewLimitX, PreviewLimitY;
extern float PreviewFirstImageX, PreviewFirstImageY;
extern int PreviewFirstScreenX, PreviewFirstScreenY;
extern int PreviewEndScreenX, PreviewEndScreenY;

// Centre or axis point of the filters that have one, in picture pixels
extern int CenterX, CenterY;

// Puts every value above back to its start-up value and drops pixmaps, images and planes.
void ResetProgramData();
