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

// pixel(x, y): the result's ARGB at integer (x, y); its bytes also become the new planes (all
// four, or red, green and blue with the alpha plane kept). threads = 1 keeps the one-thread order
// for pixel functions that draw random numbers.
template <class PixelFn>
void AddFilterResult(PixelFn&& pixel, ReplacedPlanes planes = ReplacedPlanes::kAll, int threads = 0) {
  ProgressDisplay progress = BeginApplyDisplay();
  RenderOptions options;
  options.planes = planes;
  options.threads = threads;
  options.columnDone = [&progress](int x) { progress.Show(ProgressStep(x, MaxX)); };
  FinishApply(progress, RenderFull(MaxX, MaxY, pixel, options), planes);
}
