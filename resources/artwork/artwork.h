// The artwork generator: draws every image the program carries, with cairo and FreeType.
#pragma once

#include <string>

struct ArtworkOptions {
  std::string outDir;          // resources are written below it under their names
  std::string fontFile;        // TrueType font copied to images/fontin.ttf and used for labels
  std::string boldFontFile;    // bold face of the same family for labels; empty: emboldened
  std::string defaultPicture;  // where the default picture (a JPEG) goes; empty: not made
  std::string contactSheet;    // PNG with every resource laid out for review; empty: not made
  std::string iconDir;         // where the desktop icons go (a hicolor tree); empty: not made
};

// Writes every resource file below options.outDir. Returns false (and prints why) on failure.
bool DrawAllArtwork(const ArtworkOptions& options);
