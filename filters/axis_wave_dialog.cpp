#include "filters/axis_wave_dialog.h"

#include <algorithm>

#include "app/shared.h"
#include "app/state.h"
#include "filters/recipe_text.h"

void AxisWaveDialog::Entry() {
  CenterX = MaxX / 2;
  CenterY = MaxY / 2;
  u_ = AxisAmplitudeUnit(MaxX, MaxY);
  FilterSliders[1].setValue(0.5f);
  FilterSliders[2].setValue(0.5f);
  for (int i = 0; i < 3; ++i) FilterSliders[size_t(3 + i)].setValue(sliderStart_[i]);
  params_.amplitude = AxisAmplitude(u_, FilterSliders[3].Value);
  params_.frequency = AxisFrequency(FilterSliders[4].Value);
  params_.angle = AxisAngle(FilterSliders[5].Value);
}

bool AxisWaveDialog::Controls() {
  bool changed = ShowCentreSliders(true);
  if (FilterSliders[3].show()) {
    params_.amplitude = AxisAmplitude(u_, FilterSliders[3].Value);
    changed = true;
  }
  if (FilterSliders[4].show()) {
    params_.frequency = AxisFrequency(FilterSliders[4].Value);
    changed = true;
  }
  if (FilterSliders[5].show()) {
    params_.angle = AxisAngle(FilterSliders[5].Value);
    changed = true;
  }
  return changed;
}

AxisWaveMapping AxisWaveDialog::Mapping() const {
  AxisWaveParams p = params_;
  p.centerX = CenterX;
  p.centerY = CenterY;
  return twoAxes_ ? MakeTwoAxesDistortionMapping(p, MaxX, MaxY) : MakeAxisDistortionMapping(p, MaxX, MaxY);
}

void AxisWaveDialog::PlotPreview() {
  PlotPreviewSources(AxisWavePreviewSource{Mapping()}, CurrentPlanesView(), PreviewAlpha::kOpaque);
}

void AxisWaveDialog::Apply() {
  AddDistortionResult([&]<class Source>(const Source& source) { return AxisWavePixelsOf<Source>{Mapping(), source}; });
}

void AxisWaveDialog::CtrlDrag() { CentreFromPointer(FilterSliders[1], FilterSliders[2], true); }

void AxisWaveDialog::CtrlWheel() {
  FilterSliders[3].setValue(float(std::max(0.0, std::min(1.0, FilterSliders[3].Value + 0.02 * Action.changed_Z))));
  params_.amplitude = AxisAmplitude(u_, FilterSliders[3].Value);
}

std::string AxisWaveDialog::RecipeStep() const {
  return std::string(batchName_) + " centerx=" + std::to_string(CenterX) + " centery=" + std::to_string(CenterY) +
         " amplitude=" + RecipeFloat(params_.amplitude) + " frequency=" + RecipeFloat(params_.frequency) +
         " angle=" + RecipeFloat(params_.angle);
}

std::vector<HelpLine> AxisWaveDialog::LowerCancelHelpBlock() {
  std::vector<HelpLine> block = CancelHelpBlock();
  for (HelpLine& line : block) line.y += 3;
  return block;
}
