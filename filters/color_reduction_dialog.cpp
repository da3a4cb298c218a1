// The colour-reduction dialog: the offset inside the bands on slider 1, all three band widths
// together on slider 2 (or Ctrl+wheel), each channel's band width on sliders 3 to 5.
#include <algorithm>
#include <string>

#include "app/shared.h"
#include "app/state.h"
#include "filters/color_reduction.h"
#include "filters/colour_filter.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/recipe_text.h"

namespace {

class ColorReductionDialog : public FilterDialog {
 public:
  void Entry() override {
    FilterSliders[1].setValue(0.0f);
    for (int i = 2; i <= 5; ++i) FilterSliders[size_t(i)].setValue(1.0f);
    for (size_t c = 0; c < 3; ++c) step_[c] = LevelStepFromSlider(FilterSliders[3 + c].Value);
    offsetValue_ = FilterSliders[1].Value;
  }

  bool Controls() override {
    bool changed = false;
    if (FilterSliders[1].show()) {
      offsetValue_ = FilterSliders[1].Value;
      changed = true;
    }
    if (FilterSliders[2].show()) {
      AllChannelsFromSlider2();
      changed = true;
    }
    for (size_t c = 0; c < 3; ++c)
      if (FilterSliders[3 + c].show()) {
        step_[c] = LevelStepFromSlider(FilterSliders[3 + c].Value);
        changed = true;
      }
    return changed;
  }

  void PlotPreview() override { PlotColourPreview(Colour(), CurrentPlanesView()); }
  void Apply() override {
    AddColourResult(Colour());
  }

  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override {
    const double v = std::max(0.0, std::min(1.0, FilterSliders[2].Value + 0.02 * Action.changed_Z));
    FilterSliders[2].setValue(float(v));
    AllChannelsFromSlider2();
  }

  std::string RecipeStep() const override {
    return "color-reduction red-step=" + std::to_string(step_[0]) + " green-step=" +
           std::to_string(step_[1]) + " blue-step=" + std::to_string(step_[2]) +
           " offset=" + RecipeFloat(offsetValue_);
  }

  const HelpPage& Help() const override {
    static const HelpPage page = MakeHelpPage(
        {{230, 8, -1, 1}, {450, 3, -1, 1}, kApplyBubble, {670, 61, -1, 1}, {99, 185, 1, 1},
         kCancelBubble},
        {HelpBlock(113, 197, {"Mit dem Regler ganz links kann", "man das farbreduzierte Bild auf-",
                              "hellen, bzw. auf einen anderen ", "'Neutralwert' als den Wert 0",
                              "bzw. 'Schwarz' definieren."}),
         HelpBlock(41, 20, {"Mit dem 2. Regler reduziert", "man automatisch alle drei",
                            "RGB-Werte synchron.", "Alternativ kann man sie in",
                            "der Vorschau mittels Mausrad", "und Control-Taste reduzieren."}),
         ApplyHelpBlock(), CancelHelpBlock(),
         HelpBlock(261, 15, {"Dies ist eine Vorschau des Bilds,", "dessen Rot-Gruen-Blau-Werte in",
                             "ihrer Anzahl reduziert werden.", "Die Vorschau kann mit der",
                             "Maus verschoben und mit dem", "Mausrad gezoomt werden."}),
         HelpBlock(480, 75, {"Mit den drei rechten Reglern", "kann man alle RGB-Werte ein-,",
                             "zeln reduzieren, also die Anzahl", "der Rot-, Gruen- oder Blauwerte",
                             "individuell verringern."})});
    return page;
  }

 private:
  // Slider 2 sets every channel's step and moves the three channel sliders with it.
  void AllChannelsFromSlider2() {
    const float v = FilterSliders[2].Value;
    for (size_t c = 0; c < 3; ++c) {
      step_[c] = LevelStepFromSlider(v);
      FilterSliders[3 + c].setValue(v);
    }
  }
  // The offsets follow the steps and the offset slider's last reported value: a click that snaps
  // the knob to the drag grid moves the value by less than a report and must not shift them.
  ColorReductionColour Colour() const {
    return MakeColorReductionColour(MakeColorReduction(step_, offsetValue_));
  }
  std::array<int, 3> step_ = {1, 1, 1};
  float offsetValue_ = 0.0f;
};

}  // namespace

std::unique_ptr<FilterDialog> NewColorReductionDialog() { return std::make_unique<ColorReductionDialog>(); }

void ColorReductionFilter() { RunFilterDialog(*NewColorReductionDialog()); }
