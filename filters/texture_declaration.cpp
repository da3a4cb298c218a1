#include "codec/picture_files.h"
#include "filters/declared_run.h"
#include "filters/filters.h"
#include "filters/texture.h"
#include "platform/shown_text.h"

TextureParams TextureParamsOf(const ParamValues& v) {
  return {float(v.at("shiftx")), float(v.at("shifty")), float(v.at("zoom")), float(v.at("strength"))};
}

namespace {

// The texture of a texture step, or nothing when its file cannot be read (`error` says why).
std::shared_ptr<const TextureTexels> TextureOf(const ParamValues& v, std::string& error) {
  const auto file = v.texts.find("file");
  if (file != v.texts.end() && v.count("texture")) {
    error = "give either texture or file, not both";
    return nullptr;
  }
  const std::string name = file != v.texts.end()
                               ? file->second
                               : "PSP-Textures/Nr." + std::to_string(v.count("texture") ? int(v.at("texture")) : 1) + ".png";
  // A file named by the user is always read from the disk, never taken for a built-in name.
  const PixmapPtr p = file != v.texts.end() ? LoadPixmapFromFile(name) : LoadPixmap(name);
  if (!p) {
    error = "cannot read the texture " + ShownPath(name) + ": " + LastFileError();
    return nullptr;
  }
  return std::make_shared<const TextureTexels>(TexelsOf(*p));
}

PixmapPtr RunTexture(const PixmapView& picture, const ParamValues& v) {
  std::string error;
  auto texels = TextureOf(v, error);
  if (!texels) throw FilterRunError(error, v.count("texture") && v.texts.count("file") ? 2 : 1);
  return RenderColours(picture,
                       MakeTextureColour(std::move(texels), TextureParamsOf(v), picture.maxX + 1, picture.maxY + 1));
}

// The rows of a JPEG picture as they are decoded: the texture's walk is worked out for the largest
// picture, its first columns and rows are those of any smaller one. A texture that cannot be read
// leaves the picture to the whole-picture path, which says why.
RowTransform TextureRows(const ParamValues& v) {
  std::string error;
  auto texels = TextureOf(v, error);
  if (!texels) return {};
  return ColourRows(MakeTextureColour(std::move(texels), TextureParamsOf(v), kMaxPixmapSide, kMaxPixmapSide));
}

}  // namespace

const FilterDeclaration& TextureDeclaration() {
  static const FilterDeclaration filter = [] {
    const TextureParams start;
    FilterParam zoom{"zoom", "picture pixels per texture pixel", false, 0.1, 2,
                     [start](int, int) { return double(start.zoom); }};
    zoom.float32 = true;
    zoom.slider = {3, [](float position, int, int) { return double(TextureZoomOf(position)); }, {}, 0.4726842f};
    return FilterDeclaration{
        .name = "texture",
        .summary = "lays a grey-level texture over the picture as a relief",
        .params = {{"texture", "one of the built-in textures", true, 1, 16, {}, ParamKind::kNumber, {}, "1"},
                   TextParam("file", "a picture file to use as the texture instead (its blue channel)", "none"),
                   SliderPositionParam("shiftx", "horizontal shift, a fraction of the texture width", start.shiftX, 1),
                   SliderPositionParam("shifty", "vertical shift, a fraction of the texture height", start.shiftY, 2), zoom,
                   SliderPositionParam("strength", "how strongly the relief shows", start.strength, 4)},
        .run = RunTexture,
        .rows = TextureRows,
        .cell = 8,
        .label = "Texturen",
        .dialog = TextureFilter,
    };
  }();
  return filter;
}
