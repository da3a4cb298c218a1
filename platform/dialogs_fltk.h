// FLTK's message boxes and file chooser for the window backend, in German, centred on its window.
#pragma once

#include <string>

class Fl_Window;

// Sets FLTK's dialog texts and options; once, before the first dialog.
void PrepareFltkDialogs();

// A modal box in FLTK's look (icon, text, buttons), centred on `over` when it is shown, else on
// the screen: FLTK's own boxes open at the pointer and may hang off the window or the screen.
// Returns true for the Return button (OK or Ja); Escape, "Nein" and closing the box give false.
bool FltkMessageBox(const std::string& text, bool question, Fl_Window* over);

// The file chooser (RequestFile of the platform), centred on `over`; "" when cancelled.
std::string FltkRequestFile(const std::string& title, const std::string& filter, bool save,
                            const std::string& initialPath, Fl_Window* over);
