/*
 * Turns named values into RGB-permutation parameters and declares the filter: three colour
 * weights, three inversion sliders and an optional random seed, with whole-picture and row-by-row
 * runs sharing one parameter reader.
 */
#include "filters/declared_run.h"
#include "filters/filters.h"
#include "filters/rgb_permutation.h"
#include "platform/platform.h"

RGBPermutationParams RGBPermutationParamsOf(const ParamValues& v) {
  // When random is present, the seeded draw replaces every colour and inversion given.
  if (v.count("random")) {
    // The parameter's range is the int32 range, so the value fits the int conversion.
    SeedRandom(int(v.at("random")));
    return RandomRGBPermutation();
  }
  RGBPermutationParams p;
  const char* colours[3] = {"red", "green", "blue"};
  for (size_t k = 0; k < 3; ++k) {
    // Output channel k's colour holds the weights of input red, green and blue.
    const ParamRGB c = ColourValue(v, colours[k]);
    p.weights[k] = {c.r, c.g, c.b};
    p.invert[k] = float(v.at(std::string("invert-") + colours[k]));
  }
  return p;
}

namespace {

// The inversion of one input channel on its slider (0 red, 1 green, 2 blue).
FilterParam InvertParam(const char* name, const char* channel, int slider) {
  return SliderPositionParam(name, std::string("inversion of the input ") + channel + " (0: unchanged, 1: inverted)",
                             0.0f, slider);
}

FilterParam RandomParam() {
  // The bounds are the int32 limits that the conversion in RGBPermutationParamsOf relies on.
  FilterParam p{"random",
                "the dialog's random setting drawn after seeding the generator with this number "
                "(replaces the colours and inversions)",
                true, -2147483648.0, 2147483647.0};
  p.defaultText = "none";
  return p;
}

}  // namespace

const FilterDeclaration& RGBPermutationDeclaration() {
  static const FilterDeclaration filter{
      .name = "rgb-permutation",
      .summary = "makes each colour channel a weighted mean of the (inverted) input channels",
      .params = {ColourParam("red", "weights of input red, green, blue in the new red", {255, 0, 0}),
                 ColourParam("green", "weights of input red, green, blue in the new green", {0, 255, 0}),
                 ColourParam("blue", "weights of input red, green, blue in the new blue", {0, 0, 255}),
                 InvertParam("invert-red", "red", 0), InvertParam("invert-green", "green", 1),
                 InvertParam("invert-blue", "blue", 2), RandomParam()},
      .run =
          [](const PixmapView& picture, const ParamValues& v) {
            return RenderColours(picture, MakeRGBPermutationColour(RGBPermutationParamsOf(v)));
          },
      .rows = [](const ParamValues& v) { return ColourRows(MakeRGBPermutationColour(RGBPermutationParamsOf(v))); },
      .cell = 11,
      .label = "RGB-Permutation",
      .dialog = RGBPermutationFilter,
  };
  return filter;
}
