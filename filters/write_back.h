// Applying a filter: the full-size render, handed back as the result that whoever runs the dialog
// puts into a new history slot and makes the working picture.
#pragma once

#include <optional>

#include "controls/progress.h"
#include "document/document.h"
#include "document/recipe.h"
#include "filters/colour_filter.h"
#include "filters/render.h"

// A filter's result: the new picture (none when there was no room for one of its size) with its
// planes, and the recipe that made it.
struct AppliedResult {
  RenderOutput output;
  ReplacedPlanes planes = ReplacedPlanes::kAll;  // kColour: the working alpha plane stays
  ResultRecipe recipe;
};

// The wait display ("Bild wird bearbeitet") with its progress bar.
ProgressDisplay BeginApplyDisplay();
// Fills the progress bar and hands the render back as the applied result.
AppliedResult FinishApply(ProgressDisplay& progress, RenderOutput&& output, ReplacedPlanes planes);
// Makes the planes of `result` the working planes, keeping the working alpha plane where the
// filter left it alone; the preview follows a result of another size. Called once the result has
// its history slot.
void InstallAppliedPlanes(AppliedResult& result);

// The size of a result and how its progress bar counts: by columns, or by rows for a result of
// another height than the picture.
struct ResultShape {
  int maxX = 0, maxY = 0;
  bool byRows = false;
};

// Whether a render may write its planes over the working planes: only one that never reads
// them, or reads each column only before that column is written (a colour filter).
enum class PlanesUse { kRead, kOverwrite };

// The working planes lent to a render that may write its new planes over them; the destructor
// puts back whatever the render did not take.
class LentPlanes {
 public:
  LentPlanes();
  ~LentPlanes();
  LentPlanes(const LentPlanes&) = delete;
  LentPlanes& operator=(const LentPlanes&) = delete;
  Planes planes;
};

// pixel(x, y): the result's ARGB at integer (x, y) of a result of the given shape; its bytes also
// become the new planes (all four, or red, green and blue with the alpha plane kept, which needs
// the picture's size). threads = 1 keeps the one-thread order for pixel functions that draw
// random numbers. A result of another size becomes the working picture's size: MaxX, MaxY, the
// view and the preview follow it.
template <class PixelFn>
AppliedResult AddFilterResult(const ResultShape& shape, PixelFn&& pixel, ReplacedPlanes planes = ReplacedPlanes::kAll,
                     int threads = 0, PlanesUse use = PlanesUse::kRead) {
  ProgressDisplay progress = BeginApplyDisplay();
  RenderOptions options;
  options.planes = planes;
  options.threads = threads;
  if (shape.byRows) {
    options.byRows = true;
    options.rowDone = [&progress, h = shape.maxY + 1](int y) { progress.Show(RowProgressStep(y, h)); };
  } else {
    options.columnDone = [&progress, maxX = shape.maxX](int x) { progress.Show(ProgressStep(x, maxX)); };
  }
  std::optional<LentPlanes> lent;
  if (use == PlanesUse::kOverwrite) options.overwrite = &lent.emplace().planes;
  RenderOutput output = RenderFull(shape.maxX, shape.maxY, pixel, options);
  lent.reset();
  return FinishApply(progress, std::move(output), planes);
}

// A result of the picture's size, progress by columns.
template <class PixelFn>
AppliedResult AddFilterResult(PixelFn&& pixel, ReplacedPlanes planes = ReplacedPlanes::kAll, int threads = 0,
                     PlanesUse use = PlanesUse::kRead) {
  return AddFilterResult(ResultShape{MaxX, MaxY, false}, pixel, planes, threads, use);
}

// The result of a distortion, make(source) being its pixel function over the source given: the
// working picture's pixmap where that holds the planes' pixels, else the planes. From the pixmap
// a render whose sources lie scattered over the picture reads one word per pixel instead of a
// byte from each of four planes far apart, and leaves the planes free to be written over.
template <class Make>
AppliedResult AddDistortionResult(Make&& make, const ResultShape& shape = ResultShape{MaxX, MaxY, false}) {
  if (const Pixmap* p = WorkingPixmap())
    return AddFilterResult(shape, make(PixmapView(*p)), ReplacedPlanes::kAll, 0, PlanesUse::kOverwrite);
  return AddFilterResult(shape, make(CurrentPlanesView()));
}

// The result of a colour filter, colour(x, y, argb) of every pixel: new red, green and blue
// planes written over the working ones, the alpha plane kept.
template <class ColourFn>
AppliedResult AddColourResult(const ColourFn& colour) {
  return AddFilterResult(ColourPixels{colour, CurrentPlanesView()}, ReplacedPlanes::kColour, 0, PlanesUse::kOverwrite);
}
