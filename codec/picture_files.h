// Picture files: reading pictures from the program's resources, from files and from memory, and
// saving them as PNG or JPEG.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

PixmapPtr LoadPixmap(const std::string& source);                   // resource name, else file path
// A picture the user named: always read from the disk, even when the name is also that of a
// built-in resource.
PixmapPtr LoadPixmapFromFile(const std::string& path);
PixmapPtr LoadPixmapFromMemory(const uint8_t* data, size_t size);  // JPEG, PNG or BMP by content

// True only when written. The file appears whole or not at all: an existing file at the path is
// replaced only after the new one is complete on the disk, and kept when the save fails. A
// non-empty `recipe` (the lumora-batch chain that made the picture) goes into the file: a PNG text
// chunk, a JPEG comment, both under the name kRecipeKey.
bool SavePixmapAsPNG(const PixmapPtr& p, const std::string& path, int level, const std::string& recipe = {});
bool SavePixmapAsJPEG(const PixmapPtr& p, const std::string& path, int quality, const std::string& recipe = {});
inline constexpr const char* kRecipeKey = "lumora-recipe";
// The recipe a picture file carries; empty when it has none or is no PNG or JPEG.
std::string ReadPictureRecipe(const std::string& path);

ImagePtr LoadDrawImage(const std::string& source);  // resource name or file path
ImagePtr LoadDrawAnimImage(const std::string& source, int cellW, int cellH, int first, int count);
