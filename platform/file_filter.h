// The program names file-chooser filters as "Label:ext,ext;" groups ("Bilder:jpg,png,bmp;").
// FLTK's chooser wants "Label (*.{ext,ext})" entries separated by tabs instead. Kept apart from the window backend so that it
// can be tested without a display.
#pragma once

#include <string>

// Translates the program's filter form into FLTK's. Each extension is offered in lower and upper
// case (FLTK's chooser matches mixed case as well). A chooser that opens a file lists "jpeg"
// beside "jpg", since any JPEG reads; a save chooser lists exactly the endings given, the ones
// whose names the save keeps. Groups without any extension are dropped; an empty or unusable
// filter gives "" (no filter: every file is shown).
std::string FltkFileFilter(const std::string& filter, bool save);
