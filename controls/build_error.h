// What every control and dock does when one of its pictures is missing: tell the user and stop.
#pragma once

#include <string>

#include "platform/platform.h"

// Shows the stop message for a missing picture or font and ends the program.
[[noreturn]] void StopForMissingFile(const std::string& className, const std::string& path);

// Returns `image` when it loaded; otherwise shows the stop message and ends the program.
ImagePtr RequireImage(ImagePtr image, const std::string& className, const std::string& path);
