// The RGB-permutation dialog: the inversion of the input red, green and blue on sliders 0 to 2,
// the weights of the output red, green and blue in three colour pickers on the right, and a
// button that draws a random setting (the dialog opens with one).
#include <cmath>
#include <string>

#include "controls/action.h"
#include "controls/buttons.h"
#include "controls/color_picker.h"
#include "document/document.h"
#include "filters/colour_filter.h"
#include "filters/declaration.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/frame.h"
#include "filters/rgb_permutation.h"

namespace {

class RGBPermutationDialog : public DeclaredDialog {
 public:
  RGBPermutationDialog() : DeclaredDialog(RGBPermutationDeclaration()) {}

  void Entry() override {
    SeedRandom(MilliSecsNow());
    StartDeclared();
    pickers_[0] = TColorPicker::build(565, 40, 200, 150);
    pickers_[1] = pickers_[0].copy(565, 220);
    pickers_[2] = pickers_[0].copy(565, 400);
    Randomise();
    randomButton_ = TRectButton::build(350, 20, "images/Zufall-RGB-Permutation.png", 0.5f, 0.5f);
  }

  bool Controls() override {
    bool changed = false;
    if (randomButton_.show()) {
      Randomise();
      // Moving the pointer makes the button's picture follow at once (one pixel up or down).
      MoveMouse(Action.X, TruncToInt(Action.Y + std::pow(-1.0, RandomInt(0, 1))));
      changed = true;
    }
    changed |= ShowDeclaredSliders();
    return changed;
  }

  bool LateControls() override { return ShowPickers(); }
  void HelpControls() override { ShowPickers(); }

  void PlotPreview() override {
    PlotColourPreview(MakeRGBPermutationPreviewColour(Params()), CurrentPlanesView());
  }
  AppliedResult Apply() override {
    return AddColourResult(MakeRGBPermutationColour(Params()));
  }

  std::string RecipeStep() const override { return StepText(filter_, PickedValues(), StepNumbers::kDialog); }

  const HelpPage& Help() const override {
    static const HelpPage page = MakeHelpPage(
        {{205, 138, -1, 1}, kApplyBubble, {345, 3, -1, 1}, {355, 220, 1, -1}, kCancelBubble,
         {580, 118, 1, 1}},
        {HelpBlock(368, 122, {"Mit diesem 'Zufalls'-Schalter", "wird eine zufaellige Einstellung",
                              "aller RGB-Permutationen und", "-Inversionen ermittelt."}),
         HelpBlock(15, 150, {"Mit diesen drei Reglern kann", "man von Links nach Rechts die",
                             "Rot-Gruen-Blau-Werte des", "Originalbildes einzeln in-", "vertieren."}),
         ApplyHelpBlock(), CancelHelpBlock(),
         HelpBlock(158, 15, {"Dies ist eine Vorschau des", "Bildes, dessen RGB-Werte per-",
                             "mutiert und invertiert wurden.", "Die Vorschau kann mit der",
                             "Maus verschoben und mit dem", "Mausrad gezoomt werden."}),
         HelpBlock(594, 130, {"Auf der rechten Seite kann man", "von Oben nach Unten die Werte",
                              "fuer Rot, Gruen und Blau per-", "mutieren bzw. durch andere",
                              "Farben ersetzen."})});
    return page;
  }

 private:
  // A random basic colour for each picker (the old one becomes its previous colour) and a random
  // inversion for each input.
  void Randomise() {
    const RGBPermutationParams p = RandomRGBPermutation();
    for (size_t k = 0; k < 3; ++k) {
      *pickers_[k].Memo_RGB = *pickers_[k].RGB;
      *pickers_[k].RGB = {p.weights[k][0], p.weights[k][1], p.weights[k][2]};
      FilterSliders[k].setValue(p.invert[k]);
    }
  }

  bool ShowPickers() {
    bool changed = false;
    for (TColorPicker& picker : pickers_)
      if (picker.show()) changed = true;
    return changed;
  }

  // The inversions where their sliders stand, the colours as the pickers hold them.
  ParamValues PickedValues() const {
    ParamValues v = ValuesAtSliders();
    const char* const colours[3] = {"red", "green", "blue"};
    for (size_t k = 0; k < 3; ++k) {
      const std::array<int32_t, 3>& c = *pickers_[k].RGB;
      v[colours[k]] = PackedColour(c[0], c[1], c[2]);
    }
    return v;
  }
  RGBPermutationParams Params() const { return RGBPermutationParamsOf(PickedValues()); }

  std::array<TColorPicker, 3> pickers_;
  TRectButton randomButton_;
};

}  // namespace

std::unique_ptr<FilterDialog> NewRGBPermutationDialog() { return std::make_unique<RGBPermutationDialog>(); }

std::optional<AppliedResult> RGBPermutationFilter() {
  return RunFilterDialog(*NewRGBPermutationDialog());
}
