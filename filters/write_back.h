// Applying a filter: the full-size render into a new history slot, shown in the main view, with a
// thumbnail, and made the working picture.
#pragma once

#include "app/progress.h"
#include "app/state.h"
#include "filters/render.h"

// The wait display ("Bild wird bearbeitet") with its progress bar.
ProgressDisplay BeginApplyDisplay();
// Takes the history slot, shows the result, makes its thumbnail and installs its planes.
void FinishApply(ProgressDisplay& progress, RenderOutput&& output, ReplacedPlanes planes);

// The size of a result and how its progress bar counts: by columns, or by rows for a result of
// another height than the picture.
struct ResultShape {
  int maxX = 0, maxY = 0;
  bool byRows = false;
};

// pixel(x, y): the result's ARGB at integer (x, y) of a result of the given shape; its bytes also
// become the new planes (all four, or red, green and blue with the alpha plane kept, which needs
// the picture's size). threads = 1 keeps the one-thread order for pixel functions that draw
// random numbers. A result of another size becomes the working picture's size: MaxX, MaxY, the
// view and the preview follow it.
template <class PixelFn>
void AddFilterResult(const ResultShape& shape, PixelFn&& pixel, ReplacedPlanes planes = ReplacedPlanes::kAll,
                     int threads = 0) {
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
  FinishApply(progress, RenderFull(shape.maxX, shape.maxY, pixel, options), planes);
}

// make(source) with the working picture as a render's source: its pixmap where that holds the
// planes' pixels, else the planes. A filter whose sources lie scattered over the picture then
// reads one word per pixel instead of a byte from each of four planes far apart.
template <class Make>
void WithWorkingSource(Make&& make) {
  if (const Pixmap* p = WorkingPixmap())
    make(PixmapView(*p));
  else
    make(CurrentPlanesView());
}

// A result of the picture's size, progress by columns.
template <class PixelFn>
void AddFilterResult(PixelFn&& pixel, ReplacedPlanes planes = ReplacedPlanes::kAll, int threads = 0) {
  AddFilterResult(ResultShape{MaxX, MaxY, false}, pixel, planes, threads);
}
