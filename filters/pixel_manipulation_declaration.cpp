/*
 * Declares the pixel-manipulation filter for recipe runs: its parameters, a full render and a row
 * window. PixelManipulationOf turns the given values into a type and a mapping. It rejects any
 * parameter that does not belong to the type, and a state given together with a seed. It starts
 * from the type's start sliders and then applies whichever positions were given, left before
 * right. RunPixelManipulation renders sand from a generator state and the other types through
 * manipulation tables; PixelManipulationWindow builds the same tables to tell which picture rows
 * each output row needs.
 */
#include <algorithm>

#include "filters/declared_run.h"
#include "filters/filters.h"
#include "filters/pixel_manipulation.h"

namespace {

// Pixel manipulation: the numbers are the sliders' positions, each side computed by its slider's
// formula as moving it in the dialog does; left out, the type's start values (pixelate: square
// blocks from the mean picture size).
struct ManipulationRun {
  ManipulationType type;
  ManipulationMapping mapping;
};

ManipulationRun PixelManipulationOf(const ParamValues& v, int maxX, int maxY) {
  const auto type = ManipulationType(int(v.at("type")));
  const bool glass = type == ManipulationType::kGlassMosaic, sand = type == ManipulationType::kSand;
  for (const char* name : {"width", "height", "refraction", "plates", "state", "seed"}) {
    const std::string n = name;
    // Refraction and plates belong only to glass mosaic, state and seed only to sand, and width
    // and height to every type except glass mosaic, sand included.
    const bool applies = (n == "refraction" || n == "plates") ? glass
                         : (n == "state" || n == "seed")      ? sand
                                                              : !glass;
    if (v.count(n) && !applies) throw FilterRunError("parameter '" + n + "' does not apply to this type", 2);
  }
  // Both would name a starting point for the generator, so only one may be given.
  if (v.count("state") && v.count("seed")) throw FilterRunError("give either state or seed, not both", 2);
  // Glass mosaic puts refraction and plates on its two sliders; every other type puts width and
  // height there.
  const std::string left = glass ? "refraction" : "width", right = glass ? "plates" : "height";
  const ManipulationSliders start = ManipulationStartSliders(type);
  // Parameters are first built from the start sliders, so a side left out keeps the type's start;
  // for pixelate that is the square blocks from the mean picture size.
  PixelManipulationParams p = ManipulationOnSelection(type, start, maxX, maxY);
  if (v.count(left)) ManipulationLeftSlider(p, float(v.at(left)), maxX, maxY);
  if (v.count(right)) ManipulationRightSlider(p, float(v.at(right)), maxX, maxY);
  return {type, {p, maxX, maxY}};
}

PixmapPtr RunPixelManipulation(const PixmapView& picture, const ParamValues& v) {
  const auto [type, m] = PixelManipulationOf(v, picture.maxX, picture.maxY);
  if (type == ManipulationType::kSand) {
    // A recorded state is used as it stands; otherwise the seed, 0 when absent, is turned into a
    // state.
    const uint32_t state = v.count("state") ? uint32_t(v.at("state"))
                                            : MinStdRandom::StateOfSeed(v.count("seed") ? int(v.at("seed")) : 0);
    return RenderPicture(picture, SandPixelsOf<PixmapView>{m, picture, state});
  }
  RenderOptions options;
  options.planes = ReplacedPlanes::kNone;
  options.byRows = true;
  return RenderFull(picture.maxX, picture.maxY, ManipulatedPixelsOf<PixmapView>{MakeManipulationTables(m), picture},
                    options)
      .pixmap;
}

// Tile copy, glass mosaic and pixelate: output row y reads picture rows y and the row its tile
// or block takes its pixels from.
RowWindow PixelManipulationWindow(const ParamValues& v, int w, int h) {
  const auto [type, m] = PixelManipulationOf(v, w - 1, h - 1);
  if (type == ManipulationType::kSand) return {};
  // Shared so that both lambdas hold the same tables and keep them alive after this function
  // returns.
  auto tables = std::make_shared<const ManipulationTables>(MakeManipulationTables(m));
  return {[tables](int y) {
            const ManipulationAxis& r = tables->row[size_t(y)];
            // A moved row needs rows up to the later of itself and its source: row 10 taking from
            // row 14 needs up to 14, while row 10 taking from row 3 needs up to 10.
            return r.moved ? std::max(y, r.to) : y;
          },
          [tables](int y, const Pixmap& picture, uint32_t* out) {
            ManipulatedRow(*tables, PixmapView(picture), y, out);
          }};
}

// A slider position whose start depends on a choice: no start of its own. The dialog writes the
// position of the slider it is on (2 the left, 3 the right).
FilterParam PositionParam(std::string name, std::string help, std::string defaultText, int slider) {
  // Bounds 0 and 1, the slider range the help text gives.
  FilterParam p{std::move(name), std::move(help), false, 0, 1};
  p.defaultText = std::move(defaultText);
  p.float32 = true;
  // Ties the parameter to dialog slider 2 or 3, so the dialog records the position of that slider.
  p.slider = SliderItself(slider);
  return p;
}

}  // namespace

const FilterDeclaration& PixelManipulationDeclaration() {
  // Built once, on the first call, and returned by reference afterwards.
  static const FilterDeclaration filter{
      .name = "pixel-manipulation",
      .summary = "rearranges the pixels: tile copy, glass mosaic, pixelate or sand",
      .params = {ChoiceParam("type", "the kind of rearrangement", {"tile-copy", "glass-mosaic", "pixelate", "sand"}, 0),
                 PositionParam("width",
                               "left slider, 0 .. 1: tile width width*(W-1), pixelate block width "
                               "1+width*(W-1)/5, sand spread width*(W-1)/10 pixels (W: picture width)",
                               "0.05 (tile-copy), 0.15 (sand); pixelate: square blocks of 1+(W+H-2)/50", 2),
                 PositionParam("height", "right slider, 0 .. 1: the same for heights, with the picture height H",
                               "as width", 3),
                 PositionParam("refraction", "glass-mosaic, left slider, 0 .. 1: refraction 20*refraction", "0.2", 2),
                 PositionParam("plates", "glass-mosaic, right slider, 0 .. 1: plate edge 100-99*plates pixels", "0.7",
                               3),
                 {"state", "sand: the generator state the render starts from (as a dialog recorded it)", true, 1,
                  2147483646, {}, ParamKind::kNumber, {}, "none"},
                 {"seed", "sand without state: the generator is seeded with this", true, -2147483648.0, 2147483647,
                  {}, ParamKind::kNumber, {}, "0"}},
      .run = RunPixelManipulation,
      .window = PixelManipulationWindow,
      .cell = 7,
      .label = "Pixelmanipulation",
      .dialog = PixelManipulationFilter,
  };
  return filter;
}
