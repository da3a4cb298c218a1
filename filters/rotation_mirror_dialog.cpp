// The rotation-mirror dialog: the centre on sliders 1 and 2 (or Ctrl+drag), the wedge's start
// direction on slider 3 (or Ctrl+wheel), its width, and with it the order of the symmetry, on
// slider 4.
#include <algorithm>
#include <memory>
#include <string>

#include "app/shared.h"
#include "app/state.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/recipe_text.h"
#include "filters/rotation_mirror.h"

namespace {

class RotationMirrorDialog : public FilterDialog {
 public:
  void Entry() override {
    CenterX = MaxX / 2;
    CenterY = MaxY / 2;
    wedgeAngle_ = 30.0f;
    wedgeWidth_ = 40;
    // The start values are set directly: 0.083 would give 29.88 degrees and 0.2380952 a width of
    // 45; the first change of a slider takes its value.
    FilterSliders[1].setValue(0.5f);
    FilterSliders[2].setValue(0.5f);
    FilterSliders[3].setValue(0.083f);
    FilterSliders[4].setValue(0.2380952f);
  }

  bool Controls() override {
    bool changed = ShowCentreSliders(false);
    if (FilterSliders[3].show()) {
      wedgeAngle_ = float(FilterSliders[3].Value * 360.0);
      changed = true;
    }
    if (FilterSliders[4].show()) {
      wedgeWidth_ = WedgeWidthFromSlider(FilterSliders[4].Value);
      changed = true;
    }
    return changed;
  }

  void PlotPreview() override { PlotPreviewSources(RotationMirrorPreviewSource{Mapping()}, CurrentPlanesView()); }
  void Apply() override {
    AddDistortionResult([&]<class Source>(const Source& source) { return RotationMirrorPixelsOf<Source>{Mapping(), source}; });
  }

  bool HasCtrlDrag() const override { return true; }
  void CtrlDrag() override { CentreFromPointer(FilterSliders[1], FilterSliders[2], false); }
  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override {
    wedgeAngle_ = std::max(0.0f, std::min(360.0f, wedgeAngle_ + 3.0f * float(Action.changed_Z)));
    FilterSliders[3].setValue(wedgeAngle_ / 360.0f);
  }

  std::string RecipeStep() const override {
    return "rotation-mirror centerx=" + std::to_string(CenterX) + " centery=" + std::to_string(CenterY) +
           " angle=" + RecipeFloat(wedgeAngle_) + " width=" + std::to_string(wedgeWidth_);
  }

  const HelpPage& Help() const override {
    static const HelpPage page = MakeHelpPage(
        {{205, 18, -1, 1}, {420, 3, -1, 1}, kApplyBubble, {631, 3, -1, 1}, kCancelBubble, {624, 118, 1, 1}},
        {HelpBlock(15, 30, {"Mit diesen beiden Reglern wird", "das Drehzentrum verschoben.",
                            "Alternativ kann es auch direkt", "in der Vorschau mit der Maus",
                            "und gehaltener Control-Taste", "verschoben werden"}),
         ApplyHelpBlock(), CancelHelpBlock(),
         HelpBlock(233, 15, {"Dies ist eine Vorschau des", "drehgespiegelten Bildes.",
                             "Die Vorschau kann mit der", "Maus verschoben und mit dem",
                             "Mausrad gezoomt werden."}),
         HelpBlock(442, 15, {"Dieser Regler dreht den zu", "spiegelnden Bildbereich.",
                             "Alternativ kann er auch direkt", "in der Vorschau mit dem Maus-",
                             "rad und gehaltener Control-", "Taste gedreht werden"}),
         HelpBlock(639, 130, {"Dieser Regler bestimmt die", "Winkelgroesse des Bereichs,",
                              "der gespiegelt werden soll.", "Gleichzeitig wird damit",
                              "die Anzahl der Dreh-", "symmetrie bestimmt."})});
    return page;
  }

 private:
  RotationMirrorMapping Mapping() const {
    return MakeRotationMirrorMapping({CenterX, CenterY, wedgeAngle_, wedgeWidth_}, MaxX, MaxY);
  }
  float wedgeAngle_ = 30.0f;
  int wedgeWidth_ = 40;
};

}  // namespace

std::unique_ptr<FilterDialog> NewRotationMirrorDialog() { return std::make_unique<RotationMirrorDialog>(); }

void RotationMirrorFilter() { RunFilterDialog(*NewRotationMirrorDialog()); }
