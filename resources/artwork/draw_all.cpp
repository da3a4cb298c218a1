/*
 * Renders each artwork group into PNG files under one output directory and can add a contact sheet
 * of them. DrawAllArtwork checks and loads the fonts, copies the regular font beside the images,
 * then hands one Sink to each Draw function in turn. Each Put writes a file and keeps the pixels.
 * The default picture, icons and sheet follow only while the sink is still ok.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "resources/artwork/artwork.h"
#include "resources/artwork/parts.h"

namespace fs = std::filesystem;

namespace art {

// A failed write clears ok_ for good, but the resource is still kept for the contact sheet, so the
// return value stays false after any earlier failure.
bool Sink::Put(const std::string& name, Pixels pixels) {
  const fs::path path = fs::path(outDir_) / name;
  fs::create_directories(path.parent_path());
  if (!WritePng(pixels, path.string())) ok_ = false;
  resources_.push_back({name, std::move(pixels)});
  return ok_;
}

bool Sink::Put(const std::string& name, const Canvas& canvas, int channels) {
  return Put(name, FromSurface(canvas.surface(), channels));
}

// All resources on a neutral checkerboard, each under its name and size.
bool WriteContactSheet(const std::vector<Resource>& resources, const std::string& pngPath) {
  // Flow layout: each slot is at least 120 px wide and a row wraps when the next slot would pass
  // 1700 - 16; e.g. a 100 px image at x 16 moves x to 152.
  constexpr int kSheetW = 1700, kGap = 16, kLabel = 20;
  struct Place { int x, y; };
  std::vector<Place> places;
  int x = kGap, y = kGap, rowH = 0;
  for (const Resource& r : resources) {
    const int w = std::max(r.pixels.w, 120);
    if (x + w + kGap > kSheetW) x = kGap, y += rowH + kGap, rowH = 0;
    places.push_back({x, y});
    x += w + kGap;
    rowH = std::max(rowH, r.pixels.h + kLabel);
  }
  Canvas sheet(kSheetW, y + rowH + kGap);
  cairo_t* cr = sheet.cr();
  // 8 px checks alternate by the parity of (i + j) / 8, so the square at (8, 0) gets 0.62 grey.
  for (int j = 0; j < sheet.h(); j += 8)
    for (int i = 0; i < kSheetW; i += 8) {
      cairo_rectangle(cr, i, j, 8, 8);
      const double v = ((i + j) / 8) % 2 ? 0.62 : 0.72;
      cairo_set_source_rgb(cr, v, v, v);
      cairo_fill(cr);
    }
  SetFont(cr, Weight::kRegular, 12);
  for (size_t i = 0; i < resources.size(); ++i) {
    const Resource& r = resources[i];
    const std::string label =
        r.name + "  " + std::to_string(r.pixels.w) + "x" + std::to_string(r.pixels.h);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
    cairo_move_to(cr, places[i].x, places[i].y + 13);
    cairo_show_text(cr, label.c_str());
    cairo_surface_t* img = ToSurface(r.pixels);
    cairo_set_source_surface(cr, img, places[i].x, places[i].y + kLabel);
    cairo_paint(cr);
    cairo_surface_destroy(img);
  }
  return WritePng(FromSurface(sheet.surface(), 3), pngPath);
}

}  // namespace art

bool DrawAllArtwork(const ArtworkOptions& options) {
  const fs::path out(options.outDir);
  fs::create_directories(out / "images");
  if (options.fontFile.empty()) {
    std::fprintf(stderr, "lumora-artwork: --font is required\n");
    return false;
  }
  if (!art::LoadFonts(options.fontFile, options.boldFontFile)) return false;
  std::error_code ec;
  fs::copy_file(options.fontFile, out / "images/fontin.ttf", fs::copy_options::overwrite_existing,
                ec);
  if (ec) {
    std::fprintf(stderr, "lumora-artwork: cannot copy the font: %s\n", ec.message().c_str());
    return false;
  }
  art::Sink sink(options.outDir);
  // Textures are drawn first because DrawChoices takes them as input.
  const std::vector<art::Pixels> textures = art::DrawTextures(sink);
  art::DrawBackgrounds(sink);
  art::DrawDocks(sink);
  art::DrawControls(sink);
  art::DrawChoices(sink, textures);
  art::DrawWindowIcons(sink);
  bool ok = sink.ok();
  // Each optional step runs only if everything before it succeeded, and an empty option skips its
  // step.
  if (ok && !options.defaultPicture.empty()) ok = art::DrawDefaultPicture(options.defaultPicture);
  if (ok && !options.iconDir.empty()) ok = art::WriteIcons(options.iconDir);
  if (ok && !options.contactSheet.empty())
    ok = art::WriteContactSheet(sink.resources(), options.contactSheet);
  art::FreeFonts();
  return ok;
}
