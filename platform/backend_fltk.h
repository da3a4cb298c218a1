// The real window backend: an FLTK OpenGL window on X11, FLTK's message boxes and file chooser.
// Linked only into programs that show a window; lumora_core stays free of FLTK and X11.
#pragma once

#include <memory>
#include <vector>

#include "platform/backend.h"

std::unique_ptr<Backend> MakeFltkBackend();
// The icon of every window opened after this call (_NET_WM_ICON), in the sizes given.
void SetWindowIcons(const std::vector<PixmapPtr>& icons);
