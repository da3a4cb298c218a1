/*
 * Declares the colour-reduction filter. The three band widths and the offset fraction are read
 * from named parameter values and turned into lookup tables, and the same tables serve both the
 * whole-picture run and the row stream.
 */
#include "filters/color_reduction.h"
#include "filters/declared_run.h"
#include "filters/filters.h"

ColorReductionColour ColorReductionOf(const ParamValues& v) {
  // The steps arrive as doubles and are truncated to int. The offset is narrowed to float32, as
  // its parameter is marked float32 below.
  const std::array<int, 3> steps = {int(v.at("red-step")), int(v.at("green-step")), int(v.at("blue-step"))};
  return MakeColorReductionColour(MakeColorReduction(steps, float(v.at("offset"))));
}

namespace {

// A channel's band width on its own slider (3 red, 4 green, 5 blue).
FilterParam StepParam(const char* name, const char* channel, int slider) {
  FilterParam p{name, std::string("width of the ") + channel + " bands in values (1: unchanged, 256: one band)",
                true, 1, 256, [](int, int) { return 1.0; }};
  // The slider maps a position to a width through LevelStepFromSlider and maps a width back by
  // (256 - v) / 255. A width of 128 gives position 0.50196, which gives back 128; position 0.5
  // gives 128.5, truncated to 128.
  p.slider = {slider, [](float position, int, int) { return double(LevelStepFromSlider(position)); },
              [](double v, int, int) { return float((256.0 - v) / 255.0); }};
  return p;
}

}  // namespace

const FilterDeclaration& ColorReductionDeclaration() {
  static const FilterDeclaration filter = [] {
    FilterParam offset{"offset",
                       "value standing for a band, as a fraction of its width (0: its lowest value, 1: the next "
                       "band's)",
                       false, 0, 1, [](int, int) { return 0.0; }};
    offset.float32 = true;
    offset.slider = SliderItself(1);
    return FilterDeclaration{
        .name = "color-reduction",
        .summary = "reduces the values of each colour channel to bands of equal width (posterises)",
        .params = {StepParam("red-step", "red", 3), StepParam("green-step", "green", 4),
                   StepParam("blue-step", "blue", 5), offset},
        .run = [](const PixmapView& picture,
                  const ParamValues& v) { return RenderColours(picture, ColorReductionOf(v)); },
        .rows = [](const ParamValues& v) { return ColourRows(ColorReductionOf(v)); },
        .cell = 12,
        .label = "RGB-Reduktion",
        .dialog = ColorReductionFilter,
    };
  }();
  return filter;
}
