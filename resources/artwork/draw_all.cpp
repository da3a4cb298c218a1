#include <filesystem>
#include <fstream>

#include "resources/artwork/artwork.h"

// Placeholder until the artwork lands: only the font is carried.
bool DrawAllArtwork(const ArtworkOptions& options) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(options.outDir) / "images");
  if (!options.fontFile.empty())
    fs::copy_file(options.fontFile, fs::path(options.outDir) / "images/fontin.ttf",
                  fs::copy_options::overwrite_existing);
  if (!options.defaultPicture.empty()) std::ofstream(options.defaultPicture).flush();
  return true;
}
