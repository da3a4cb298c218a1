// The program names file-chooser filters as "Label:ext,ext;" groups ("Bilder:jpg,png,bmp;").
// FLTK's chooser wants "Label (*.{ext,ext})" entries separated by tabs instead. Kept apart from the window backend so that it
// can be tested without a display.
#pragma once

#include <string>

// Translates the program's filter form into FLTK's. Each extension is offered in lower and upper
// case, and "jpg" brings "jpeg" along. Groups without any extension are dropped; an empty or
// unusable filter gives "" (no filter: every file is shown).
std::string FltkFileFilter(const std::string& filter);
