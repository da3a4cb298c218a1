/*
 * Builds the axis or two-axes wave mapping afresh from the dialog's values for each preview and
 * each render, so both read the same parameters.
 */
#include "filters/axis_wave_dialog.h"

#include <algorithm>

#include "controls/action.h"
#include "document/document.h"
#include "filters/frame.h"

AxisWaveMapping AxisWaveDialog::Mapping() const {
  const AxisWaveParams p = AxisWaveParamsOf(Values());
  return twoAxes_ ? MakeTwoAxesDistortionMapping(p, MaxX, MaxY) : MakeAxisDistortionMapping(p, MaxX, MaxY);
}

void AxisWaveDialog::PlotPreview() {
  PlotPreviewSources(AxisWavePreviewSource{Mapping()}, CurrentPlanesView(), PreviewAlpha::kOpaque);
}

AppliedResult AxisWaveDialog::Apply() {
  return AddDistortionResult([&]<class Source>(const Source& source) { return AxisWavePixelsOf<Source>{Mapping(), source}; });
}

void AxisWaveDialog::CtrlDrag() { CentreFromPointer(FilterSliders[1], FilterSliders[2], true); }

void AxisWaveDialog::CtrlWheel() {
  // Each wheel step moves slider 3 by 0.02 and the sum is clamped to 0..1: at 0.95, three steps up
  // give 1, not 1.01.
  FilterSliders[3].setValue(float(std::max(0.0, std::min(1.0, FilterSliders[3].Value + 0.02 * Action.changed_Z))));
  FollowSlider("amplitude");
}

std::vector<HelpLine> AxisWaveDialog::LowerCancelHelpBlock() {
  std::vector<HelpLine> block = CancelHelpBlock();
  for (HelpLine& line : block) line.y += 3;
  return block;
}
