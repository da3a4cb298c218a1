// The colour-reduction dialog: the offset inside the bands on slider 1, all three band widths
// together on slider 2 (or Ctrl+wheel), each channel's band width on sliders 3 to 5.
#include <algorithm>
#include <string>

#include "controls/action.h"
#include "document/document.h"
#include "filters/color_reduction.h"
#include "filters/colour_filter.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/frame.h"

namespace {

class ColorReductionDialog : public DeclaredDialog {
 public:
  ColorReductionDialog() : DeclaredDialog(ColorReductionDeclaration()) {}

  void Entry() override {
    StartDeclared();
    FilterSliders[2].setValue(1.0f);
  }

  bool Controls() override {
    bool changed = ShowDeclaredSliders();
    if (FilterSliders[2].show()) {
      AllChannelsFromSlider2();
      changed = true;
    }
    return changed;
  }

  void PlotPreview() override { PlotColourPreview(Colour(), CurrentPlanesView()); }
  AppliedResult Apply() override {
    return AddColourResult(Colour());
  }

  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override {
    const double v = std::max(0.0, std::min(1.0, FilterSliders[2].Value + 0.02 * Action.changed_Z));
    FilterSliders[2].setValue(float(v));
    AllChannelsFromSlider2();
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
    for (size_t c = 0; c < 3; ++c) FilterSliders[3 + c].setValue(FilterSliders[2].Value);
    for (const char* step : {"red-step", "green-step", "blue-step"}) FollowSlider(step);
  }
  // The offsets follow the steps and the offset slider's last reported value: a click that snaps
  // the knob to the drag grid moves the value by less than a report and must not shift them.
  ColorReductionColour Colour() const { return ColorReductionOf(values_); }
};

}  // namespace

std::unique_ptr<FilterDialog> NewColorReductionDialog() { return std::make_unique<ColorReductionDialog>(); }

std::optional<AppliedResult> ColorReductionFilter() {
  return RunFilterDialog(*NewColorReductionDialog());
}
