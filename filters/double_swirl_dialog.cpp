// The double-swirl dialog: the distance of the two centres from the dividing column on slider 1,
// their common height on slider 2 (Ctrl+drag sets both), the strength on slider 3 (or
// Ctrl+wheel), the extent on slider 4.
#include <algorithm>
#include <memory>
#include <string>

#include "app/shared.h"
#include "app/state.h"
#include "filters/dialog.h"
#include "filters/double_swirl.h"
#include "filters/filters.h"
#include "filters/recipe_text.h"

namespace {

class DoubleSwirlDialog : public FilterDialog {
 public:
  void Entry() override {
    CenterX = MaxX / 2;
    CenterY = MaxY / 2;
    params_ = DoubleSwirlStart(MaxX, MaxY);
    FilterSliders[1].setValue(0.5f);
    FilterSliders[2].setValue(0.5f);
    FilterSliders[3].setValue(0.65f);
    FilterSliders[4].setValue(0.18f);
  }

  bool Controls() override {
    bool changed = false;
    if (FilterSliders[1].show()) {
      params_.centerX = CenterX;
      DoubleSwirlCentresFromSlider(params_, FilterSliders[1].Value);
      changed = true;
    }
    if (FilterSliders[2].show()) {
      CenterY = TruncToInt((1.0 - FilterSliders[2].Value) * MaxY);
      changed = true;
    }
    if (FilterSliders[3].show()) {
      params_.strength = float(-100.0 + FilterSliders[3].Value * 200.0);
      changed = true;
    }
    if (FilterSliders[4].show()) {
      params_.falloff = float(1.0 + FilterSliders[4].Value * 50.0);
      changed = true;
    }
    return changed;
  }

  void PlotPreview() override { PlotPreviewSources(DoubleSwirlPreviewSource{Mapping()}, CurrentPlanesView()); }
  void Apply() override {
    AddDistortionResult([&]<class Source>(const Source& source) { return DoubleSwirlPixelsOf<Source>{Mapping(), source}; });
  }

  // The pointer places the swirl of its own side; the other one is mirrored about the dividing
  // column, which stays where it is.
  bool HasCtrlDrag() const override { return true; }
  void CtrlDrag() override {
    const int p = TruncToInt(1.0 * (Action.X - PreviewLeft) / PreviewW * MaxX);
    if (p > CenterX) {
      params_.rightX = p;
      params_.leftX = CenterX + (CenterX - params_.rightX);
    } else {
      params_.leftX = p;
      params_.rightX = CenterX + (CenterX - params_.leftX);
    }
    CenterY = TruncToInt(1.0 * (Action.Y - PreviewTop) / PreviewH * MaxY);
    FilterSliders[1].setValue(float(Ratio(CenterX - params_.leftX, CenterX)));
    FilterSliders[2].setValue(float(1.0 - Ratio(CenterY, MaxY)));
  }
  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override {
    params_.strength = std::max(-100.0f, std::min(100.0f, params_.strength + float(Action.changed_Z)));
    FilterSliders[3].setValue((params_.strength + 100.0f) / 200.0f);
  }

  std::string RecipeStep() const override {
    return "double-swirl leftx=" + std::to_string(params_.leftX) + " rightx=" + std::to_string(params_.rightX) +
           " centery=" + std::to_string(CenterY) + " strength=" + RecipeFloat(params_.strength) +
           " falloff=" + RecipeFloat(params_.falloff);
  }

  const HelpPage& Help() const override {
    static const HelpPage page = MakeHelpPage(
        {{228, 8, -1, 1}, {430, 3, -1, 1}, kApplyBubble, {631, 3, -1, 1}, {99, 185, 1, 1}, kCancelBubble,
         {624, 118, 1, 1}},
        {HelpBlock(113, 197, {"Der 1. Regler bestimmt den hori-", "zontalen Abstand beider Wirbel. ",
                              "Alternativ kann dieser Abstand", "direkt in der Vorschau mit der",
                              "Maus und gehaltener Control-", "Taste verschoben werden"}),
         HelpBlock(37, 20, {"Mit dem 2. Regler verschiebt man"}),
         HelpBlock(38, 35, {"beide Wirbel hoch oder runter.", "Alternativ kann die Hoehe direkt",
                            "in der Vorschau mit der Maus", "und gehaltener Control-Taste",
                            "verschoben werden"}),
         HelpBlock(243, 15, {"Dies ist eine Vorschau des Bilds,", "das durch zwei nebeneinander",
                             "liegende Wirbel verformt wird.", "Die Vorschau kann mit der",
                             "Maus verschoben und mit dem", "Mausrad gezoomt werden."}),
         HelpBlock(441, 15, {"Mit diesem Regler bestimmt man", "die Staerke der beiden Wirbel.",
                             "Alternativ kann sie direkt in", "der Vorschau mit dem Mausrad",
                             "und gehaltener Control-Taste", "geregelt werden."}),
         HelpBlock(639, 135, {"Mit diesem Regler kann man", "die Ausdehnung bzw. die",
                              "Groesse des Bildbereichs", "bestimmen, der durch beide",
                              "Wirbel verformt werden soll."}),
         ApplyHelpBlock(), CancelHelpBlock()});
    return page;
  }

 private:
  DoubleSwirlMapping Mapping() const {
    DoubleSwirlParams p = params_;
    p.centerX = CenterX;
    p.centerY = CenterY;
    return MakeDoubleSwirlMapping(p, MaxX, MaxY);
  }
  DoubleSwirlParams params_;
};

}  // namespace

std::unique_ptr<FilterDialog> NewDoubleSwirlDialog() { return std::make_unique<DoubleSwirlDialog>(); }

void DoubleSwirlFilter() { RunFilterDialog(*NewDoubleSwirlDialog()); }
