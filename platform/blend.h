// Drawing one pixmap over another, source-over with integer arithmetic.
#pragma once

#include "platform/platform.h"

// Draws `source` onto `target` with its top-left corner at (x, y) of target, with the source's
// own alpha scaled by `opacity` (clamped to 0..1; NaN counts as 0). Colours mix without
// premultiplication; parts outside the target are clipped. Changes only target.
void BlendPixmap(const PixmapPtr& target, const PixmapPtr& source, int x, int y, float opacity);
