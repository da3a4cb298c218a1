#include "tools/batch_filters.h"

#include "filters/mirror_axis.h"
#include "filters/pixel_manipulation.h"
#include "filters/render_rows.h"
#include "filters/swirl.h"
#include "filters/texture.h"

namespace {
constexpr double kCentreLimit = 1e6;  // the centre may leave the picture, as Ctrl+drag allows

BatchParam CentreX() {
  BatchParam p{"centerx", "centre x in picture pixels", true, -kCentreLimit, kCentreLimit,
               [](int maxX, int) { return double(maxX / 2); }};
  p.defaultText = "the middle column, (width - 1) / 2";
  return p;
}
BatchParam CentreY() {
  BatchParam p{"centery", "centre y in picture pixels", true, -kCentreLimit, kCentreLimit,
               [](int, int maxY) { return double(maxY / 2); }};
  p.defaultText = "the middle row, (height - 1) / 2";
  return p;
}

// The pixmap of a pure pixel function over the whole picture, on all hardware threads.
template <class PixelFn>
PixmapPtr Render(const PixmapView& picture, PixelFn&& pixel) {
  RenderOptions options;
  options.planes = ReplacedPlanes::kNone;
  return RenderFull(picture.maxX, picture.maxY, pixel, options).pixmap;
}

PixmapPtr RunMirrorAxis(const PixmapView& picture, const BatchValues& v) {
  const MirrorAxisParams p{int(v.at("centerx")), int(v.at("centery")), float(v.at("angle"))};
  const MirrorAxisMapping m = MakeMirrorAxisMapping(p, picture.maxX, picture.maxY);
  return Render(picture, [&](int x, int y) { return MirrorAxisColour(m, picture, float(x), float(y)); });
}

PixmapPtr RunSwirl(const PixmapView& picture, const BatchValues& v) {
  const SwirlParams p{int(v.at("centerx")), int(v.at("centery")), float(v.at("strength")),
                      int(v.at("falloff"))};
  const SwirlMapping m =
      MakeSwirlMapping(p, picture.maxX, picture.maxY, SwirlRadialStep(picture.maxX, picture.maxY));
  return Render(picture, SwirlPixelsOf<PixmapView>{m, picture});
}

// Pixel manipulation: the numbers are the sliders' positions, each side computed by its slider's
// formula as moving it in the dialog does; left out, the type's start values (pixelate: square
// blocks from the mean picture size).
PixmapPtr RunPixelManipulation(const PixmapView& picture, const BatchValues& v) {
  const auto type = ManipulationType(int(v.at("type")));
  const bool glass = type == ManipulationType::kGlassMosaic, sand = type == ManipulationType::kSand;
  for (const char* name : {"width", "height", "refraction", "plates", "state", "seed"}) {
    const std::string n = name;
    const bool applies = (n == "refraction" || n == "plates") ? glass
                         : (n == "state" || n == "seed")      ? sand
                                                              : !glass;
    if (v.count(n) && !applies)
      throw BatchError("parameter '" + n + "' does not apply to this type", 2);
  }
  if (v.count("state") && v.count("seed")) throw BatchError("give either state or seed, not both", 2);
  const std::string left = glass ? "refraction" : "width", right = glass ? "plates" : "height";
  const ManipulationSliders start = ManipulationStartSliders(type);
  PixelManipulationParams p = ManipulationOnSelection(type, start, picture.maxX, picture.maxY);
  if (v.count(left)) ManipulationLeftSlider(p, float(v.at(left)), picture.maxX, picture.maxY);
  if (v.count(right)) ManipulationRightSlider(p, float(v.at(right)), picture.maxX, picture.maxY);
  const ManipulationMapping m{p, picture.maxX, picture.maxY};
  if (sand) {
    const uint32_t state = v.count("state") ? uint32_t(v.at("state"))
                                            : MinStdRandom::StateOfSeed(v.count("seed") ? int(v.at("seed")) : 0);
    return Render(picture, SandPixelsOf<PixmapView>{m, picture, state});
  }
  const ManipulatedPixelsOf<PixmapView> pixels{MakeManipulationTables(m), picture};
  return RenderRows(picture.maxX, picture.maxY, [&](int y, uint32_t* out) { pixels.Row(y, out); });
}

BatchParam SliderParam(std::string name, std::string help, std::string defaultText) {
  BatchParam p{std::move(name), std::move(help), false, 0, 1};
  p.defaultText = std::move(defaultText);
  return p;
}

PixmapPtr RunTexture(const PixmapView& picture, const BatchValues& v) {
  TextureTexels texels;
  const auto file = v.texts.find("file");
  if (file != v.texts.end()) {
    if (v.count("texture")) throw BatchError("give either texture or file, not both", 2);
    const PixmapPtr p = LoadPixmap(file->second);
    if (!p) throw BatchError("cannot read the texture '" + file->second + "'", 1);
    texels = TexelsOf(*p);
  } else {
    const int n = v.count("texture") ? int(v.at("texture")) : 1;
    const PixmapPtr p = LoadPixmap("PSP-Textures/Nr." + std::to_string(n) + ".png");
    if (!p) throw BatchError("built-in texture " + std::to_string(n) + " is missing", 1);
    texels = TexelsOf(*p);
  }
  const TextureParams p{float(v.at("shiftx")), float(v.at("shifty")), float(v.at("zoom")),
                        float(v.at("strength"))};
  return RenderTexturedPixmap(texels, p, picture);
}
}  // namespace

BatchParam ChoiceParam(std::string name, std::string help, std::vector<std::string> choices, int start) {
  BatchParam p{std::move(name), std::move(help), true, 0, double(choices.size()) - 1,
               [start](int, int) { return double(start); }};
  p.kind = BatchParamKind::kChoice;
  p.choices = std::move(choices);
  return p;
}

BatchParam ColourParam(std::string name, std::string help, BatchRGB start) {
  BatchParam p{std::move(name), std::move(help), true, 0, 0xFFFFFF,
               [start](int, int) { return PackedColour(start.r, start.g, start.b); }};
  p.kind = BatchParamKind::kColour;
  return p;
}

BatchParam TextParam(std::string name, std::string help, std::string defaultText) {
  BatchParam p{std::move(name), std::move(help)};
  p.kind = BatchParamKind::kText;
  p.defaultText = std::move(defaultText);
  return p;
}

const std::vector<BatchFilter>& BatchFilters() {
  static const std::vector<BatchFilter> filters = {
      {"mirror-axis",
       "mirrors one half of the picture onto the other across an axis through the centre",
       {CentreX(), CentreY(),
        {"angle", "direction of the axis in degrees (270: vertical, the right half is kept)", false,
         0, 360, [](int, int) { return double(MirrorAxisStart(0, 0).mirrorAngle); }}},
       RunMirrorAxis},
      {"swirl",
       "turns the picture about the centre, most at the centre, nothing at half the diagonal",
       {CentreX(), CentreY(),
        {"strength", "degrees; the centre turns by twice this, negative turns the other way", false, -100, 100,
         [](int, int) { return double(SwirlStart(0, 0).strength); }},
        {"falloff", "exponent of the fall-off; larger swirls a smaller disc", true, 1, 51,
         [](int, int) { return double(SwirlStart(0, 0).falloff); }}},
       RunSwirl},
      {"pixel-manipulation",
       "rearranges the pixels: tile copy, glass mosaic, pixelate or sand",
       {ChoiceParam("type", "the kind of rearrangement", {"tile-copy", "glass-mosaic", "pixelate", "sand"}, 0),
        SliderParam("width",
                    "left slider, 0 .. 1: tile width width*(W-1), pixelate block width "
                    "1+width*(W-1)/5, sand spread width*(W-1)/10 pixels (W: picture width)",
                    "0.05 (tile-copy), 0.15 (sand); pixelate: square blocks of 1+(W+H-2)/50"),
        SliderParam("height", "right slider, 0 .. 1: the same for heights, with the picture height H",
                    "as width"),
        SliderParam("refraction", "glass-mosaic, left slider, 0 .. 1: refraction 20*refraction", "0.2"),
        SliderParam("plates", "glass-mosaic, right slider, 0 .. 1: plate edge 100-99*plates pixels", "0.7"),
        {"state", "sand: the generator state the render starts from (as a dialog recorded it)", true, 1,
         2147483646, {}, BatchParamKind::kNumber, {}, "none"},
        {"seed", "sand without state: the generator is seeded with this", true, -2147483648.0,
         2147483647, {}, BatchParamKind::kNumber, {}, "0"}},
       RunPixelManipulation},
      {"texture",
       "lays a grey-level texture over the picture as a relief",
       {{"texture", "one of the built-in textures", true, 1, 16, {}, BatchParamKind::kNumber, {}, "1"},
        TextParam("file", "a picture file to use as the texture instead (its blue channel)", "none"),
        {"shiftx", "horizontal shift, a fraction of the texture width", false, 0, 1,
         [](int, int) { return double(TextureParams{}.shiftX); }},
        {"shifty", "vertical shift, a fraction of the texture height", false, 0, 1,
         [](int, int) { return double(TextureParams{}.shiftY); }},
        {"zoom", "picture pixels per texture pixel", false, 0.1, 2,
         [](int, int) { return double(TextureParams{}.zoom); }},
        {"strength", "how strongly the relief shows", false, 0, 1,
         [](int, int) { return double(TextureParams{}.strength); }}},
       RunTexture},
  };
  return filters;
}

const BatchFilter* FindBatchFilter(const std::string& name) {
  for (const BatchFilter& f : BatchFilters())
    if (f.name == name) return &f;
  return nullptr;
}
