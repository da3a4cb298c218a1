/*
 * Opens and fills the apply's progress display around a render and wraps the render as an applied
 * result. It installs a result's planes as the working planes and lends those planes to a render
 * for as long as a LentPlanes lives.
 */
#include "filters/write_back.h"

#include "filters/preview.h"
#include "platform/platform.h"

ProgressDisplay BeginApplyDisplay() {
  ProgressDisplay progress(285, 395, 400, "Bild wird bearbeitet . . .", 335, 425);
  progress.Show(0, true);
  return progress;
}

AppliedResult FinishApply(ProgressDisplay& progress, RenderOutput&& output, ReplacedPlanes planes) {
  progress.Show(20, true);
  return AppliedResult{std::move(output), planes, {}};
}

void InstallAppliedPlanes(AppliedResult& result) {
  Planes& planes = result.output.planes;
  const bool resized = planes.maxX != MaxX || planes.maxY != MaxY;
  // A colour-only result carries no alpha of its own, so the working alpha plane moves into it
  // before installing.
  if (result.planes == ReplacedPlanes::kColour) planes.a = std::move(PlaneA);
  InstallPlanes(std::move(planes));
  // The next dialog works on the new size from its first preview.
  if (resized) FitPreview();
}

LentPlanes::LentPlanes() {
  planes.a = std::move(PlaneA);
  planes.r = std::move(PlaneR);
  planes.g = std::move(PlaneG);
  planes.b = std::move(PlaneB);
  planes.maxX = MaxX;
  planes.maxY = MaxY;
}

LentPlanes::~LentPlanes() {
  // A plane left empty was taken by the render; only the non-empty ones go back to the working
  // planes.
  if (!planes.a.empty()) PlaneA = std::move(planes.a);
  if (!planes.r.empty()) PlaneR = std::move(planes.r);
  if (!planes.g.empty()) PlaneG = std::move(planes.g);
  if (!planes.b.empty()) PlaneB = std::move(planes.b);
}
