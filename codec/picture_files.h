// Picture files: reading pictures from the program's resources, from files and from memory, and
// saving them as PNG, JPEG, WebP or TIFF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// What a photo carries besides its pixels, kept so that a result saved from it still carries
// them: the colour profile (ICC), the camera data (EXIF, as its TIFF structure without the
// "Exif" header) and XMP. Empty members: none.
struct PictureMetadata {
  std::vector<uint8_t> icc, exif;
  std::string xmp;
  bool empty() const { return icc.empty() && exif.empty() && xmp.empty(); }
};

// Loaded pictures stand as they are meant to be seen: an EXIF (or TIFF, HEIF) orientation is
// applied, so the pixels are upright and carry no orientation any more.
PixmapPtr LoadPixmap(const std::string& source);                   // resource name, else file path
// A picture the user named: always read from the disk, even when the name is also that of a
// built-in resource. With `metadata`, what the file carries besides the pixels goes there.
PixmapPtr LoadPixmapFromFile(const std::string& path, PictureMetadata* metadata = nullptr);
// JPEG, PNG, BMP, WebP, TIFF, HEIC or AVIF by content.
PixmapPtr LoadPixmapFromMemory(const uint8_t* data, size_t size, PictureMetadata* metadata = nullptr);
// Why the last LoadPixmapFromFile on this thread failed, as a kind the window can put in words.
enum class PictureFault { kNone, kMissing, kDenied, kNoFile, kTooLarge, kDamaged, kNoPicture, kOther };
PictureFault LastPictureFault();

// True only when written. The file appears whole or not at all: an existing file at the path is
// replaced only after the new one is complete on the disk, and kept when the save fails. A
// non-empty `recipe` (the lumora-batch chain that made the picture) goes into the file: a PNG text
// chunk, a JPEG comment, both under the name kRecipeKey. `metadata` (from the picture the result
// was made from) goes along: the profile and XMP as they are, the EXIF with orientation 1, the
// picture's own size and no thumbnail. JPEG has no transparency: a transparent result is saved
// over black, as the window shows it.
bool SavePixmapAsPNG(const PixmapPtr& p, const std::string& path, int level, const std::string& recipe = {},
                     const PictureMetadata* metadata = nullptr);
bool SavePixmapAsJPEG(const PixmapPtr& p, const std::string& path, int quality, const std::string& recipe = {},
                      const PictureMetadata* metadata = nullptr);
// WebP at `quality` (0..100), or lossless; at most 16383 pixels a side. No recipe.
bool SavePixmapAsWebP(const PixmapPtr& p, const std::string& path, int quality, bool lossless,
                      const PictureMetadata* metadata = nullptr);
// TIFF, deflate-compressed; its profile and XMP go along, EXIF does not.
bool SavePixmapAsTIFF(const PixmapPtr& p, const std::string& path, const PictureMetadata* metadata = nullptr);
inline constexpr const char* kRecipeKey = "lumora-recipe";
// The recipe a picture file carries; empty when it has none or is no PNG or JPEG, and also when
// the file cannot be read, is no regular file, or holds a damaged or overlong recipe: then
// LastFileError says why (it is empty when the file simply has no recipe).
std::string ReadPictureRecipe(const std::string& path);

ImagePtr LoadDrawImage(const std::string& source);  // resource name or file path
ImagePtr LoadDrawAnimImage(const std::string& source, int cellW, int cellH, int first, int count);
