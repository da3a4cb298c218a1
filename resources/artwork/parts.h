// The families of artwork, each drawn by its own file, and the sink that writes them.
#pragma once

#include <string>
#include <vector>

#include "resources/artwork/paint.h"

namespace art {

struct Resource {
  std::string name;  // e.g. "images/FilterDock.png"
  Pixels pixels;
};

// Writes resources below the output folder and keeps them for the contact sheet.
class Sink {
 public:
  explicit Sink(std::string outDir) : outDir_(std::move(outDir)) {}
  bool Put(const std::string& name, Pixels pixels);
  bool Put(const std::string& name, const Canvas& canvas, int channels = 4);
  const std::vector<Resource>& resources() const { return resources_; }
  bool ok() const { return ok_; }

 private:
  std::string outDir_;
  std::vector<Resource> resources_;
  bool ok_ = true;
};

// Size and kind of one built-in texture, in the order of their numbers (1..16).
struct TextureSpec {
  int w, h;
  bool colour;
};
extern const TextureSpec kTextures[16];

std::vector<Pixels> DrawTextures(Sink& sink);  // returns the sixteen textures, Nr.1 first
void DrawBackgrounds(Sink& sink);
void DrawDocks(Sink& sink);
void DrawControls(Sink& sink);
void DrawChoices(Sink& sink, const std::vector<Pixels>& textures);
bool DrawDefaultPicture(const std::string& jpegPath);
// The program icon in the hicolor sizes, as DIR/hicolor/SIZExSIZE/apps/lumora.png.
bool WriteIcons(const std::string& dir);
// The same icon carried inside the program for its windows, as "images/lumora-icon-SIZE.png".
void DrawWindowIcons(Sink& sink);
bool WriteContactSheet(const std::vector<Resource>& resources, const std::string& pngPath);

}  // namespace art
