/*
 * Declares the perspective filter: four slider parameters that PerspectiveParamsOf reads back by
 * name, and a run function that maps the picture through the perspective mapping into a result
 * only as tall as the compressed band. The declaration is built once, on first use, and then
 * shared by every caller.
 */
#include "filters/declared_run.h"
#include "filters/filters.h"
#include "filters/perspective.h"

PerspectiveParams PerspectiveParamsOf(const ParamValues& v) {
  // Aggregate order matters here: the brace list fills PerspectiveParams' fields in the order
  // depth, tilt, vanishing, light.
  return {float(v.at("depth")), float(v.at("tilt")), float(v.at("vanishing")), float(v.at("light"))};
}

namespace {

// The result is only as high as the compressed plane.
PixmapPtr RunPerspective(const PixmapView& picture, const ParamValues& v) {
  const PerspectiveMapping m = MakePerspectiveMapping(PerspectiveParamsOf(v), picture.maxX, picture.maxY);
  const PerspectiveBand band = PerspectiveResultBand(m);
  RenderOptions options;
  options.planes = ReplacedPlanes::kNone;
  options.byRows = true;
  // RenderFull takes the last row index, hence height - 1; result row i reads picture row
  // band.firstRow + i through the same mapping.
  return RenderFull(picture.maxX, band.height - 1, PerspectivePixelsOf<PixmapView>{m, picture, band.firstRow},
                    options)
      .pixmap;
}

// A slider's position itself, slider `slider`.
FilterParam SliderParam(std::string name, std::string help, float start, int slider) {
  return SliderPositionParam(std::move(name), std::move(help) + " (slider position)", start, slider);
}

}  // namespace

const FilterDeclaration& PerspectiveDeclaration() {
  static const FilterDeclaration filter = [] {
    // Default-constructed params supply each slider's start position.
    const PerspectiveParams start;
    return FilterDeclaration{
        .name = "perspective",
        .summary = "the picture as a plane turned away from the viewer; the result is only as high as the plane",
        .params = {SliderParam("depth", "how little the upper edge is narrowed: 0 narrows most", start.depth, 1),
                   SliderParam("tilt", "how far the plane is turned back; above 0.5 it shows its back, upside down",
                               start.tilt, 2),
                   SliderParam("vanishing", "column of the vanishing point as a part of the width", start.vanishing, 3),
                   SliderParam("light", "darkening towards the back of the plane", start.light, 4)},
        .run = RunPerspective,
        .cell = 9,
        .label = "Perspektive",
        .dialog = PerspectiveFilter,
    };
  }();
  return filter;
}
