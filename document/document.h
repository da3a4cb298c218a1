// What the user works on: the result history and the channel planes of the working picture. One
// reset puts it back to the start-up values, so a test can begin from a fresh program.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/result_slots.h"
#include "platform/platform.h"

// Result history
extern ResultSlots ResultPixmaps;
extern int LastResult;     // newest filled slot, -1 when empty
extern int CurrentResult;  // -1 when none
extern int PlanesResult;   // slot the planes belong to, -1 when stale
extern ImagePtr CurrentImage;
extern int CurrentImageW, CurrentImageH;

// Channel planes of the working picture, each stored column after column: [x, y] lies at
// x * (MaxY + 1) + y.
extern UnfilledVector<uint8_t> PlaneA, PlaneR, PlaneG, PlaneB;
extern int MaxX, MaxY;
inline size_t PlaneIndex(int x, int y) { return size_t(x) * size_t(MaxY + 1) + size_t(y); }

// Empties the history with its recipes and drops the planes.
void ResetDocument();
