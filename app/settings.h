// The one setting, the preview size, kept as a 4-byte little-endian integer in
// "$HOME/.Lumora-1.1.ini".
#pragma once

#include <string>

inline constexpr int kDefaultPreviewSize = 200;
inline constexpr int kMinPreviewSize = 100, kMaxPreviewSize = 300;

// "$HOME/.Lumora-1.1.ini"; with HOME unset or empty, the home folder from the user database.
std::string DefaultSettingsPath();

// Reads PreviewW from SettingsPath. A missing, damaged or foreign file (not exactly four bytes, or
// a size outside 100..300) leaves PreviewW as it is (200 at start-up).
void ReadSettings();

// Writes PreviewW to SettingsPath through a temporary file renamed over the old one, so an
// interrupted write never leaves a damaged file; a symlinked settings file stays a symlink and
// its target is written. Failures are silent.
void WriteSettings();

// A settings file's content as the preview size, or -1 when it is not a valid settings file.
int ParseSettings(const std::string& bytes);
