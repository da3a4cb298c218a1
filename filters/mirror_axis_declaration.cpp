/*
 * Declares the mirror-axis filter: its name, its three parameters (centre x, centre y, angle), its
 * list cell and dialog, and a run that builds one mapping from those values and renders every
 * pixel through it.
 */
#include "filters/declared_run.h"
#include "filters/filters.h"
#include "filters/mirror_axis.h"

MirrorAxisParams MirrorAxisParamsOf(const ParamValues& v) {
  return {int(v.at("centerx")), int(v.at("centery")), float(v.at("angle"))};
}

namespace {

PixmapPtr RunMirrorAxis(const PixmapView& picture, const ParamValues& v) {
  const MirrorAxisMapping m = MakeMirrorAxisMapping(MirrorAxisParamsOf(v), picture.maxX, picture.maxY);
  return RenderPicture(picture, [&](int x, int y) { return MirrorAxisColour(m, picture, float(x), float(y)); });
}

}  // namespace

const FilterDeclaration& MirrorAxisDeclaration() {
  static const FilterDeclaration filter = [] {
    // The default angle comes from MirrorAxisStart, whose angle does not depend on the picture
    // size, so (0, 0) is passed.
    FilterParam angle{"angle", "direction of the axis in degrees (270: vertical, the right half is kept)", false, 0,
                      360, [](int, int) { return double(MirrorAxisStart(0, 0).mirrorAngle); }};
    angle.float32 = true;
    // Slider 3 maps position 0..1 to 0..360 degrees, rounded to float32; the inverse divides back
    // by 360.
    angle.slider = {3, [](float position, int, int) { return double(float(position * 360.0)); },
                    [](double v, int, int) { return float(v) / 360.0f; }};
    return FilterDeclaration{
        .name = "mirror-axis",
        .summary = "mirrors one half of the picture onto the other across an axis through the centre",
        .params = {CentreXParam(), CentreYParam(false), angle},
        .run = RunMirrorAxis,
        .cell = 0,
        .label = "Achsenspiegelung",
        .dialog = MirrorAxisFilter,
    };
  }();
  return filter;
}
