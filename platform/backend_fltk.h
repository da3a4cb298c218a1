// The real window backend: an FLTK OpenGL window on X11, FLTK's message boxes and file chooser.
// Linked only into programs that show a window; lumora_core stays free of FLTK and X11.
#pragma once

#include <memory>

#include "platform/backend.h"

std::unique_ptr<Backend> MakeFltkBackend();
