#include "filters/dialog.h"

#include "controls/action.h"
#include "controls/still_frames.h"
#include "document/document.h"
#include "document/recipe.h"
#include "filters/frame.h"
#include "filters/preview.h"
#include "platform/platform.h"

namespace {

void DrawSunkenPreviewSquare() {
  SetColor(32, 32, 32);
  DrawRect(float(PreviewLeft - 1), float(PreviewTop - 1), float(PreviewW + 1), float(PreviewH + 1));
  SetColor(160, 160, 160);
  DrawRect(float(PreviewLeft), float(PreviewTop), float(PreviewW + 1), float(PreviewH + 1));
  SetColor(0, 0, 0);
  DrawRect(float(PreviewLeft), float(PreviewTop), float(PreviewW), float(PreviewH));
}

// Pan with a press or drag, zoom with the wheel. True when the view changed.
bool PanOrZoomPreview() {
  const TRectMouseInteraction& region = PreviewInteraction;
  if (region.activ == 2) {
    PreviewPanStart(region.Touchposition[0], region.Touchposition[1]);
  } else if (region.activ == 3) {
    PreviewPanMove(region.Moveposition[0], region.Moveposition[1]);
  } else if (region.wheelTurned(Action.changed_Z)) {
    PreviewZoom(region.Touchposition[0], region.Touchposition[1], Action.changed_Z);
  } else {
    return false;
  }
  return true;
}

// The mouse over the preview after the frame was presented. True when the preview must be redrawn.
bool PreviewMouse(FilterDialog& dialog) {
  const TRectMouseInteraction& region = PreviewInteraction;
  if (dialog.HasCtrlDrag()) {
    if (Action.Strg == 0) return PanOrZoomPreview();
    if (region.activ > 1) {
      dialog.CtrlDrag();
      // A pan that follows when Ctrl is let go mid-drag starts from here, without a jump.
      DragAnchorX = region.Moveposition[0] - PreviewOriginX;
      DragAnchorY = region.Moveposition[1] - PreviewOriginY;
      return true;
    }
    if (region.wheelTurned(Action.changed_Z)) {
      dialog.CtrlWheel();
      return true;
    }
    return false;
  }
  if (dialog.HasCtrlWheel() && Action.Strg == 1 && region.wheelTurned(Action.changed_Z)) {
    dialog.CtrlWheel();
    return true;
  }
  return PanOrZoomPreview();
}

}  // namespace

void CentreFromSliderX(const TVerticalSlider& slider) { CenterX = TruncToInt(slider.Value * MaxX); }

void CentreFromSliderY(const TVerticalSlider& slider, bool invertedY) {
  CenterY = invertedY ? TruncToInt((1.0 - slider.Value) * MaxY) : TruncToInt(slider.Value * MaxY);
}

bool ShowCentreSliders(bool invertedY) {
  bool changed = false;
  if (FilterSliders[1].show()) {
    CentreFromSliderX(FilterSliders[1]);
    changed = true;
  }
  if (FilterSliders[2].show()) {
    CentreFromSliderY(FilterSliders[2], invertedY);
    changed = true;
  }
  return changed;
}

void CentreFromPointer(TVerticalSlider& sliderX, TVerticalSlider& sliderY, bool invertedY) {
  CenterX = TruncToInt(1.0 * (Action.X - PreviewLeft) / PreviewW * MaxX);
  CenterY = TruncToInt(1.0 * (Action.Y - PreviewTop) / PreviewH * MaxY);
  sliderX.setValue(float(Ratio(CenterX, MaxX)));
  const double y = Ratio(CenterY, MaxY);
  sliderY.setValue(float(invertedY ? 1.0 - y : y));
}

void DeclaredDialog::StartDeclared() {
  values_ = StartValues(filter_, MaxX, MaxY);
  if (values_.count("centerx")) CenterX = int(values_["centerx"]);
  if (values_.count("centery")) CenterY = int(values_["centery"]);
  for (const FilterParam& p : filter_.params) {
    const SliderRule& rule = p.slider;
    if (rule.slider < 0) continue;
    if (rule.start)
      FilterSliders[size_t(rule.slider)].setValue(*rule.start);
    else if (values_.count(p.name))
      PlaceSlider(p.name);
  }
}

bool DeclaredDialog::ShowDeclaredSliders() {
  values_ = Values();  // Ctrl+drag may have moved the centre
  bool changed = false;
  for (int slider = 0; slider < int(FilterSliders.size()); ++slider) {
    bool carried = false;
    for (const FilterParam& p : filter_.params) carried |= p.slider.slider == slider;
    if (!carried || !FilterSliders[size_t(slider)].show()) continue;
    for (const FilterParam& p : filter_.params)
      if (p.slider.slider == slider && p.slider.value)
        values_[p.name] = p.slider.value(FilterSliders[size_t(slider)].Value, MaxX, MaxY);
    changed = true;
  }
  if (changed && values_.count("centerx")) CenterX = int(values_["centerx"]);
  if (changed && values_.count("centery")) CenterY = int(values_["centery"]);
  return changed;
}

void DeclaredDialog::PlaceSlider(const std::string& name) {
  const FilterParam* p = filter_.Param(name);
  FilterSliders[size_t(p->slider.slider)].setValue(p->slider.position(values_.at(name), MaxX, MaxY));
}

void DeclaredDialog::FollowSlider(const std::string& name) {
  const FilterParam* p = filter_.Param(name);
  values_[name] = p->slider.value(FilterSliders[size_t(p->slider.slider)].Value, MaxX, MaxY);
}

ParamValues DeclaredDialog::Values() const {
  ParamValues v = values_;
  if (v.count("centerx")) v["centerx"] = CenterX;
  if (v.count("centery")) v["centery"] = CenterY;
  return v;
}

ParamValues DeclaredDialog::ValuesAtSliders() const {
  ParamValues v = Values();
  for (const FilterParam& p : filter_.params)
    if (p.slider.slider >= 0 && p.slider.value && p.name != "centerx" && p.name != "centery")
      v[p.name] = p.slider.value(FilterSliders[size_t(p.slider.slider)].Value, MaxX, MaxY);
  return v;
}

namespace {

// Apply, and give the new result (if there is one) the chain of the result it was made from,
// extended by this dialog's step. The planes, the filter's input, belong to the current result.
// The step is taken first: it may name state that the render moves on (the sand's generator).
std::optional<AppliedResult> ApplyWithRecipe(FilterDialog& dialog) {
  const int from = CurrentResult;
  ResultRecipe made = from >= 0 ? ExtendRecipe(ResultRecipes[size_t(from)], dialog.RecipeStep())
                                : ResultRecipe{0, 0, {}, false};
  AppliedResult result = dialog.Apply();
  if (!result.output.pixmap) return std::nullopt;
  result.recipe = std::move(made);
  return result;
}

}  // namespace

std::optional<AppliedResult> RunFilterDialog(FilterDialog& dialog) {
  std::optional<AppliedResult> applied;
  dialog.Entry();
  int RedrawCount = 2;
  for (;;) {
    // The input is read before the background is drawn (neither affects the other), so that a
    // frame with nothing to change can leave its drawing out.
    Action.update();
    StillFrames.Begin(0, RedrawCount > 0);
    DrawImageFrame(DialogBackground, 0, 0, 0);
    PreviewInteraction.update();
    if (dialog.Controls()) RedrawCount = 2;
    if (RedrawCount > 0) {
      DrawSunkenPreviewSquare();
      dialog.PlotPreview();
      SetAlpha(1.0f);
      SetColor(255, 255, 255);
      --RedrawCount;
    }
    if (CancelButton.show() || Action.Escape == 1) break;
    if (HelpButton.show()) {
      StillFrames.Drawn();
      RunHelpMode(dialog.Help(), [&] { dialog.HelpControls(); });
      RedrawCount = 2;
    }
    if (ApplyButton.show() || Action.Enter == 1) {
      StillFrames.Drawn();
      applied = ApplyWithRecipe(dialog);
      break;
    }
    if (dialog.LateControls()) RedrawCount = 2;
    StillFrames.Drawn();
    Flip(-1);
    if (PreviewMouse(dialog)) RedrawCount = 2;
    if (Action.Close == 1) EndProgram();
  }
  StillFrames.Drawn();
  dialog.Leave();
  return applied;
}
