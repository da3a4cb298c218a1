// Start-up and the main-screen loop.
#pragma once

#include <string>

#include "codec/picture_files.h"
#include "platform/platform.h"

// The picture to start with: the first argument when it names a regular file, else "Vorlage.jpg"
// in the current folder, else the user's choice in the file requester; "" when there is none.
std::string ChooseStartupPicture();

// The whole program: picture choice, window, shared objects, first result, main loop. Ends only
// through EndProgram.
[[noreturn]] void RunLumora();

// Opens the window and creates everything the loop needs, with `picture` as result 0.
void StartLumora(const PixmapPtr& picture, PictureMetadata metadata = {});

// One pass of the main loop (draw, docks, menu, Flip, view interaction, quit question, close).
void MainLoopPass();

// Opens the filter dialog of filter-list cell k (what the main loop does for a chosen filter).
void OpenFilter(int k);
