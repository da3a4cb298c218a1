/*
 * Declares the rotation-mirror filter: its four parameters, how their named values become a
 * mapping, and how sliders 3 and 4 turn positions into values. RotationMirrorParamsOf reads the
 * values. kRotationMirrorPixels builds the pixel source for a picture from them. The declaration
 * is built once, on the first call, and hands that lambda to both RunOf and SourcesOf, with
 * RotationMirrorFilter as its dialog.
 */
#include <algorithm>

#include "filters/declared_run.h"
#include "filters/filters.h"
#include "filters/rotation_mirror_lanes.h"

RotationMirrorParams RotationMirrorParamsOf(const ParamValues& v) {
  // The width value is an index into kWedgeWidths, and the table lookup turns it into degrees; the
  // size_t conversion of the double truncates.
  return {int(v.at("centerx")), int(v.at("centery")), float(v.at("angle")), kWedgeWidths[size_t(v.at("width"))]};
}

namespace {

// One generic lambda serves both the run and the source lookups: it builds the mapping from the
// current values and the picture's MaxX, MaxY, then wraps the given source.
const auto kRotationMirrorPixels = [](const auto& source, const ParamValues& v, int maxX, int maxY) {
  return RotationMirrorPixelsOf<SourceOf<decltype(source)>>{
      MakeRotationMirrorMapping(RotationMirrorParamsOf(v), maxX, maxY), source};
};

// Index of a width in kWedgeWidths; a width not in the table gives the table's size, since
// std::find then returns end.
int WedgeIndex(int width) {
  return int(std::find(kWedgeWidths.begin(), kWedgeWidths.end(), width) - kWedgeWidths.begin());
}

}  // namespace

const FilterDeclaration& RotationMirrorDeclaration() {
  static const FilterDeclaration filter = [] {
    // Only the start values' wedge angle and width are used below.
    const RotationMirrorParams start = RotationMirrorStart(0, 0);
    // The sliders open at fixed places, not at the start values' positions: 0.083 would
    // give 29.88 degrees and 0.2380952 a width of 45; the first change of a slider takes its value.
    FilterParam angle{"angle", "direction in degrees at which the repeated wedge starts (0: right, 90: down)",
                      false, 0, 360, [start](int, int) { return double(start.wedgeAngle); }};
    angle.float32 = true;
    // Positions 0..1 map linearly to 0..360 degrees, rounded to float32, and the inverse divides
    // by 360; 0.083 is the position the slider opens at.
    angle.slider = {3, [](float position, int, int) { return double(float(position * 360.0)); },
                    [](double v, int, int) { return float(v) / 360.0f; }, 0.083f};
    // The choice words are the widths in table order, so a choice index equals a kWedgeWidths
    // index.
    std::vector<std::string> words;
    for (int w : kWedgeWidths) words.push_back(std::to_string(w));
    FilterParam width = ChoiceParam("width", "width of the wedge in degrees; 360 / width is the order of the symmetry",
                                    words, WedgeIndex(start.wedgeWidth));
    // Slider 4 has no inverse: its position goes through WedgeWidthFromSlider to a width in
    // degrees, and WedgeIndex turns that back into a choice index.
    width.slider = {4, [](float position, int, int) { return double(WedgeIndex(WedgeWidthFromSlider(position))); },
                    {}, 0.2380952f};
    return FilterDeclaration{
        .name = "rotation-mirror",
        .summary = "repeats one wedge of the picture all around the centre",
        .params = {CentreXParam(), CentreYParam(false), angle, width},
        .run = RunOf(kRotationMirrorPixels),
        .sources = SourcesOf(kRotationMirrorPixels),
        .cell = 1,
        .label = "Drehspiegelung",
        .dialog = RotationMirrorFilter,
    };
  }();
  return filter;
}
