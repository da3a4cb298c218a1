// The pixel-manipulation dialog: the type in the option bar, its two parameters on the left
// (slider 2) and right (slider 3) slider. No Ctrl shortcuts: drag pans and the wheel zooms.
//
// Sand draws random numbers from the program's one generator: every preview pass starts from
// seed 0, so redraws show the same grain; the render continues from where the last pass left the
// generator (recorded, so the step repeats it exactly); choosing a type, and leaving the dialog
// with sand chosen, reseed it from the clock.
#include <optional>

#include "controls/radio_group.h"
#include "document/document.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/frame.h"
#include "filters/pixel_manipulation.h"
#include "filters/declaration.h"

namespace {

HelpPage PageOf(std::vector<HelpLine> leftSlider, std::vector<HelpLine> preview,
                std::vector<HelpLine> rightSlider) {
  return MakeHelpPage(
      {{233, 128, -1, 1}, {343, 3, -1, 1}, kApplyBubble, {350, 210, 1, -1}, kCancelBubble,
       {563, 128, 1, 1}},
      {leftSlider, ApplyHelpBlock(), CancelHelpBlock(), preview,
       HelpBlock(364, 115, {"In der oberen Optionenleiste", "kann zwischen verschiedenen",
                            "Typen der Manipulation ge-", "waehlt werden."}),
       rightSlider});
}

// The first two lines of a slider block start at x 43, the rest at 45.
std::vector<HelpLine> LeftBlock(int y, std::initializer_list<const char*> first,
                                std::initializer_list<const char*> rest) {
  std::vector<HelpLine> lines = HelpBlock(43, y, first);
  const std::vector<HelpLine> more = HelpBlock(45, y + 15 * int(first.size()), rest);
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

const HelpPage& HelpOf(ManipulationType type) {
  static const HelpPage pages[4] = {
      PageOf(HelpBlock(43, 145, {"Mit dem linken Regler kann", "die Breite der Kacheln bzw.",
                                 "die Breite der Rechtecke vari-", "iert werden, welche kopiert",
                                 "und verschoben werden."}),
             HelpBlock(154, 15, {"Dies ist eine Vorschau des", "kachelkopierten Bildes, bei dem",
                                 "Rechtecke kopiert und ver-", "schoben werden. Die Vorschau",
                                 "kann mit Maus verschoben und", "mit Mausrad gezoomt werden."}),
             HelpBlock(577, 145, {"Mit dem rechten Regler kann", "die Hoehe der Kacheln bzw. die",
                                  "Hoehe der Rechtecke variiert", "werden, welche kopiert und",
                                  "verschoben werden."})),
      PageOf(LeftBlock(150, {"Mit dem linken Regler kann", "die Brechung der Platten des"},
                       {"Glasmosaik variiert werden."}),
             HelpBlock(154, 15, {"Dies ist eine Vorschau des", "Bildes, das wie hinter einer",
                                 "Glasmosaik-Scheibe manipuliert", "wird. Die Vorschau kann mit",
                                 "der Maus verschoben und mit", "dem Mausrad gezoomt werden."}),
             HelpBlock(577, 145, {"Mit dem rechten Regler kann", "die Anzahl der Plaettchen",
                                  "des Glasmosaik variiert", "werden."})),
      PageOf(LeftBlock(145, {"Mit dem linken Regler kann", "die Breite der Rechtecke"},
                       {"bestimmt werden, mit denen", "das Bild 'verpixelt' wird."}),
             HelpBlock(154, 20, {"Dies ist eine Vorschau des", "'verpixelten' Bildes.",
                                 "Die Vorschau kann mit der", "Maus verschoben und mit dem",
                                 "Mausrad gezoomt werden."}),
             HelpBlock(577, 145, {"Mit dem rechten Regler kann", "die Hoehe der Rechtecke",
                                  "bestimmt werden, mit denen", "das Bild 'verpixelt' wird."})),
      PageOf(LeftBlock(145, {"Mit dem linken Regler kann", "variiert werden, wie stark"},
                       {"der 'Sand' des Bildes in der", "Breite bzw. Horizontalen",
                        "gestreut werden soll."}),
             HelpBlock(154, 15, {"Dies ist eine Vorschau des", "Bilds, das wie mit Sand",
                                 "unscharf gemacht wird.", "Die Vorschau kann mit der",
                                 "Maus verschoben und mit dem", "Mausrad gezoomt werden."}),
             HelpBlock(577, 145, {"Mit dem rechten Regler kann", "variiert werden, wie stark",
                                  "der 'Sand' des Bildes in der", "Hoehe bzw. Vertikalen",
                                  "gestreut werden soll."})),
  };
  return pages[int(type)];
}

class PixelManipulationDialog : public DeclaredDialog {
 public:
  PixelManipulationDialog() : DeclaredDialog(PixelManipulationDeclaration()) {}

  // The declared type at its start; no option lit until one is chosen.
  void Entry() override {
    StartDeclared();
    StartType(ManipulationType(int(Value("type"))));
    typeChoice_ = TRectRadioButtonHorizontalGroup::build(
        200, 14, "images/Pixelmanipulation-Choice.png", "images/Pixelmanipulation-ChoiceAuswahl.png", 4,
        100, 50, 0, 0.5f);
  }

  bool Controls() override {
    bool changed = false;
    if (const uint8_t chosen = typeChoice_.show()) {
      SeedRandom(MilliSecsNow());
      StartType(ManipulationType(chosen - 1));
      changed = true;
    }
    if (FilterSliders[2].show()) {
      sliders_.left = FilterSliders[2].Value;
      ManipulationLeftSlider(params_, sliders_.left, MaxX, MaxY);
      ownLeft_ = true;
      changed = true;
    }
    if (FilterSliders[3].show()) {
      sliders_.right = FilterSliders[3].Value;
      ManipulationRightSlider(params_, sliders_.right, MaxX, MaxY);
      ownRight_ = true;
      changed = true;
    }
    return changed;
  }

  void PlotPreview() override {
    const ManipulationMapping m = Mapping();
    if (params_.type == ManipulationType::kSand) {
      SetRandomState(PlotSandPreview(m, CurrentPlanesView()));
      return;
    }
    PlotManipulationPreview(m, CurrentPlanesView());
  }

  AppliedResult Apply() override {
    const ManipulationMapping m = Mapping();
    const PlanesView planes = CurrentPlanesView();
    if (params_.type == ManipulationType::kSand) {
      sandStart_ = RandomState();
      const SandPixelsOf<PlanesView> pixels{m, planes, *sandStart_};
      AppliedResult result = AddFilterResult(pixels);
      SetRandomState(pixels.EndState());
      return result;
    }
    return AddDistortionResult([&]<class Source>(const Source& source) { return ManipulatedPixelsOf<Source>{MakeManipulationTables(m), source}; });
  }

  void Leave() override {
    if (params_.type == ManipulationType::kSand) SeedRandom(MilliSecsNow());
  }

  const HelpPage& Help() const override { return HelpOf(params_.type); }

  // The slider values the parameters were made from (a knob snapped by less than a report moves
  // the slider, not the parameters); pixelate leaves out a side still on the square blocks of
  // the mean size, which is what its absence gives. Sand names the generator state its render starts from.
  std::string RecipeStep() const override {
    const bool glass = params_.type == ManipulationType::kGlassMosaic;
    ParamValues v;
    v["type"] = int(params_.type);
    if (ownLeft_) v[glass ? "refraction" : "width"] = sliders_.left;
    if (ownRight_) v[glass ? "plates" : "height"] = sliders_.right;
    if (params_.type == ManipulationType::kSand) v["state"] = sandStart_ ? *sandStart_ : RandomState();
    return StepText(filter_, v, StepNumbers::kDialog);
  }

 private:
  // The sliders at the type's start positions, the parameters made from them; pixelate's sides
  // start on the square blocks of the mean size rather than on their sliders' own formula.
  void StartType(ManipulationType type) {
    const ManipulationSliders start = ManipulationStartSliders(type);
    FilterSliders[2].setValue(start.left);
    FilterSliders[3].setValue(start.right);
    sliders_ = {FilterSliders[2].Value, FilterSliders[3].Value};
    params_ = ManipulationOnSelection(type, sliders_, MaxX, MaxY);
    ownLeft_ = ownRight_ = type != ManipulationType::kPixelate;
  }
  ManipulationMapping Mapping() const { return {params_, MaxX, MaxY}; }

  TRectRadioButtonHorizontalGroup typeChoice_;
  PixelManipulationParams params_;
  ManipulationSliders sliders_{};  // the slider values params_ was made from
  bool ownLeft_ = true, ownRight_ = true;  // the side follows its slider's own formula
  std::optional<uint32_t> sandStart_;      // where the last sand render started
};

}  // namespace

std::unique_ptr<FilterDialog> NewPixelManipulationDialog() { return std::make_unique<PixelManipulationDialog>(); }

std::optional<AppliedResult> PixelManipulationFilter() {
  return RunFilterDialog(*NewPixelManipulationDialog());
}
