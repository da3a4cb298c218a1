// The partial-toning dialog: the pattern in the option bar, the left colour's strength on slider 0,
// the centre on sliders 1 and 2 (or Ctrl+drag), the direction on slider 3 (not for rings), the
// pattern size on slider 4 (or Ctrl+wheel), the right colour's strength on slider 5, and the two
// colours in pickers at the bottom, over which the pointer becomes a pipette.
#include <algorithm>
#include <cstdio>
#include <string>

#include "codec/picture_files.h"
#include "controls/action.h"
#include "controls/build_error.h"
#include "controls/color_picker.h"
#include "controls/radio_group.h"
#include "document/document.h"
#include "filters/colour_filter.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/frame.h"
#include "filters/partial_toning_lanes.h"
#include "platform/platform.h"

namespace {

// A common help block moved to where this dialog's page has room for it.
std::vector<HelpLine> MovedBlock(std::vector<HelpLine> block, int x, int y) {
  const int dx = x - block.front().x, dy = y - block.front().y;
  for (HelpLine& line : block) {
    line.x += dx;
    line.y += dy;
  }
  return block;
}

class PartialToningDialog : public DeclaredDialog {
 public:
  PartialToningDialog() : DeclaredDialog(PartialToningDeclaration()) {}

  void Entry() override {
    StartDeclared();
    pattern_ = ToningPattern(int(Value("pattern")));
    modeChoice_ = TRectRadioButtonHorizontalGroup::build(
        200, 14, "images/Partialtoenung_Choice.png", "images/Partialtoenung_ChoiceAuswahl.png", 4, 100, 50,
        int(pattern_) + 1, 0.5f);
    pipette_ = RequireImage(LoadDrawImage("images/Pipette.png"), "Lumora", "images/Pipette.png");
    // The pickers open at the declared colours; the previous colours they offer are the dialog's own.
    const ParamRGB left = ColourValue(values_, "left"), right = ColourValue(values_, "right");
    leftPicker_ = TColorPicker::build(35, 420, 200, 150, MakePickerColour(left.r, left.g, left.b),
                                      MakePickerColour(0, 0, 255));
    rightPicker_ = leftPicker_.copy(570, 420, MakePickerColour(right.r, right.g, right.b), MakePickerColour(255, 0, 0));
  }

  bool Controls() override {
    bool changed = false;
    if (const uint8_t chosen = modeChoice_.show()) {
      pattern_ = ToningPattern(chosen - 1);
      changed = true;
    }
    // The strengths, tones, scale and angle follow from the sliders when a pass is made.
    if (FilterSliders[0].show()) changed = true;
    if (FilterSliders[1].show()) {
      FollowSlider("centerx");
      CenterX = int(Value("centerx"));
      changed = true;
    }
    if (FilterSliders[2].show()) {
      FollowSlider("centery");
      CenterY = int(Value("centery"));
      changed = true;
    }
    if (FilterSliders[4].show()) changed = true;
    if (FilterSliders[5].show()) changed = true;
    // Rings have no direction.
    if (pattern_ != ToningPattern::kRings && FilterSliders[3].show()) changed = true;
    return changed;
  }

  bool LateControls() override {
    SetDrawScale(1, 1);
    bool changed = ShowPickers();
    if (leftPicker_.RectMouseInteraction.activ != 0 || rightPicker_.RectMouseInteraction.activ != 0) {
      HidePointer();
      DrawImageFrame(pipette_, float(Action.X), float(Action.Y), 0);
    } else {
      ShowPointer();
    }
    return changed;
  }
  void HelpControls() override { ShowPickers(); }
  // Enter or Escape over a picker leaves before the pointer could be shown again.
  void Leave() override { ShowPointer(); }

  void PlotPreview() override {
    // The plane's alpha byte itself goes to SetAlpha, which limits it to 1: only alpha 0 hides.
    PlotPatternPreview(PartialToningColour{MakeToningFrame(Params())}, CurrentPlanesView(), PreviewAlpha::kZeroHides);
  }
  AppliedResult Apply() override {
    return AddColourResult(PartialToningColour{MakeToningFrame(Params())});
  }

  bool HasCtrlDrag() const override { return true; }
  void CtrlDrag() override { CentreFromPointer(FilterSliders[1], FilterSliders[2], true); }
  bool HasCtrlWheel() const override { return true; }
  // The pattern size, as the size slider's help promises: 1/60 of the slider per notch.
  void CtrlWheel() override {
    const double v = std::clamp(FilterSliders[4].Value + Action.changed_Z / 60.0, 0.0, 1.0);
    FilterSliders[4].setValue(float(v));
  }

  std::string RecipeStep() const override { return StepText(filter_, Current(), StepNumbers::kDialog); }

  const HelpPage& Help() const override {
    static const HelpPage page = MakeHelpPage(
        {{350, 190, -1, -1}, {760, 528, -1, -1}, {32, 510, 1, -1}, {200, 189, -1, 1}, {434, 305, -1, 1},
         {354, 3, 1, 1}, {460, 305, 1, 1}, {562, 3, 1, 1}, {624, 118, 1, 1}},
        {HelpBlock(45, 410, {"Mit dem ersten Regler ganz", "links wird bestimmt, wie stark",
                             "das Bild (additiv oder subtraktiv)", "durch die linke Auswahlfarbe",
                             "getoent wird."}),
         HelpBlock(573, 427, {"Mit dem letzten Regler ganz", "rechts wird bestimmt, wie stark",
                              "das Bild (additiv oder subtraktiv)", "durch die rechte Auswahlfarbe",
                              "getoent wird."}),
         HelpBlock(575, 17, {"Mit dem 4.Regler kann man", "das Farbmuster bzw. die", "Form der Einfaerbung um",
                             "ihr Zentrum drehen."}),
         HelpBlock(162, 90, {"In der oberen Optionenleiste", "kann zwischen verschiedenen",
                             "Varianten gewaehlt werden, mit", "welchem Muster bzw. Form",
                             "das Bild von der linken und/oder", "rechten Farbe getoent wird."}),
         HelpBlock(10, 200, {"Mit dem 2. und 3.Regler wird", "das Zentrum bzw. die Lage des",
                             "Farbmusters verschoben.", "Alternativ kann man sie in der",
                             "Vorschau mit Maus und gehal-", "tener Controltaste verschieben."}),
         MovedBlock(ApplyHelpBlock(), 245, 316), MovedBlock(CancelHelpBlock(), 474, 316),
         HelpBlock(370, 15, {"Dies ist eine Vorschau des", "getoenten Bildes.", "Die Vorschau kann mit der",
                             "Maus verschoben und mit dem", "Mausrad gezoomt werden."}),
         HelpBlock(637, 130, {"Dieser Regler bestimmt die", "Groesse und das Vielfache der",
                              "Farbmuster-Wiederholung.", "Alternativ kann man dies in",
                              "der Vorschau mit Mausrad", "und Controltaste veraendern."})});
    return page;
  }

  PartialToningParams Params() const { return PartialToningParamsOf(Current()); }

 private:
  // The sliders' values where they stand, the pattern and the pickers' colours.
  ParamValues Current() const {
    ParamValues v = ValuesAtSliders();
    v["pattern"] = int(pattern_);
    const std::array<int32_t, 3>& l = *leftPicker_.RGB;
    const std::array<int32_t, 3>& r = *rightPicker_.RGB;
    v["left"] = PackedColour(l[0], l[1], l[2]);
    v["right"] = PackedColour(r[0], r[1], r[2]);
    return v;
  }

  bool ShowPickers() {
    bool changed = false;
    if (leftPicker_.show()) changed = true;
    if (rightPicker_.show()) changed = true;
    return changed;
  }

  ToningPattern pattern_ = ToningPattern::kRings;
  TRectRadioButtonHorizontalGroup modeChoice_;
  ImagePtr pipette_;
  TColorPicker leftPicker_, rightPicker_;
};

}  // namespace

std::unique_ptr<FilterDialog> NewPartialToningDialog() { return std::make_unique<PartialToningDialog>(); }

std::optional<AppliedResult> PartialToningFilter() {
  return RunFilterDialog(*NewPartialToningDialog());
}
