// What a file manager hands over when a file is dropped on the window: a text/uri-list
// ("file:///home/anna/Bild%201.jpg", one URI a line, "#" lines are comments) or a plain path.
#pragma once

#include <string>

// The local path of the first entry, percent escapes decoded; "" when the first entry is not a
// file of this machine (another host, another scheme) or cannot be decoded.
std::string DroppedFilePath(const std::string& uriList);
