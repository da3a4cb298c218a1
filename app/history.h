// The result history (up to eight pictures), the current result and its channel planes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "codec/picture_files.h"
#include "filters/write_back.h"
#include "platform/platform.h"

// Loads `path` as the newest result and makes it current (with an empty path nothing is loaded),
// then rebuilds the planes of the current result. Returns false, and changes nothing, when the file
// cannot be read as a picture; the caller tells the user.
bool AddPicture(const std::string& path);
// The same for a picture already read (start-up reads it before the window opens), with what the
// file carried besides its pixels.
void AddPicture(const PixmapPtr& picture, PictureMetadata metadata = {});

// Rebuilds the planes from the current result, showing the progress bar.
void BuildPlanes();

// Takes the slot for a new result and makes it current; a full history drops its oldest result.
void AdvanceHistory();

// Puts `picture` into a new slot after the newest result and makes it current: shown, fitted into
// the view, with its thumbnail. The planes are the caller's.
// A loaded picture brings its file's metadata.
void AddResult(const PixmapPtr& picture, std::shared_ptr<const PictureMetadata> metadata = nullptr);

// Puts a filter's applied result (if any) into a new slot with the recipe that made it, as
// AddResult does, and makes its planes the working planes.
void AddAppliedResult(std::optional<AppliedResult> applied);

// Builds the thumbnail of the current result into ResultDock's image list. Needs FitView first.
void MakeThumbnail();

// Makes slot r current and repaints the view square.
void SelectResult(int r);

// Removes the current result; the newer ones move down.
void RemoveCurrentResult();

// The message shown when result r (0-based) is chosen but there is no memory to unpack it.
std::string NoRoomToShowMessage(int r);
// The message shown when removing the current result would show one there is no memory for.
std::string NoRoomToRemoveMessage();

// The message shown when a chosen file is not a readable picture, with a line that says why the
// last LoadPixmapFromFile failed.
std::string UnreadablePictureMessage(const std::string& path);

// The pictures offered for loading: the usual three first, then every format that loads.
inline constexpr const char* kLoadPictureFilter =
    "Bilder:jpg,png,bmp;Alle lesbaren Bilder:jpg,png,bmp,webp,tif,tiff,heic,heif,avif;";
