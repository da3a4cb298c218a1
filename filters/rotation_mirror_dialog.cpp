// The rotation-mirror dialog: the centre on sliders 1 and 2 (or Ctrl+drag), the wedge's start
// direction on slider 3 (or Ctrl+wheel), its width, and with it the order of the symmetry, on
// slider 4.
#include <algorithm>
#include <memory>
#include <string>

#include "controls/action.h"
#include "document/document.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/frame.h"
#include "filters/rotation_mirror_lanes.h"

namespace {

// The declared values and sliders come from DeclaredDialog, and each preview and apply builds the
// mapping anew from the current values.
class RotationMirrorDialog : public DeclaredDialog {
 public:
  RotationMirrorDialog() : DeclaredDialog(RotationMirrorDeclaration()) {}

  // The preview source carries only the mapping; the planes it reads are passed beside it.
  void PlotPreview() override { PlotPreviewSources(RotationMirrorPreviewSource{Mapping()}, CurrentPlanesView()); }
  AppliedResult Apply() override {
    // Generic over the source kind, so the same mapping wraps whichever source AddDistortionResult
    // supplies.
    return AddDistortionResult([&]<class Source>(const Source& source) { return RotationMirrorPixelsOf<Source>{Mapping(), source}; });
  }

  bool HasCtrlDrag() const override { return true; }
  // Sliders 1 and 2 hold the centre; the false flag is the same one the declaration passes to
  // CentreYParam.
  void CtrlDrag() override { CentreFromPointer(FilterSliders[1], FilterSliders[2], false); }
  bool HasCtrlWheel() const override { return true; }
  // Each wheel step turns the start direction by 3 degrees, clamped to 0..360, and PlaceSlider
  // then moves slider 3 to the new value. Example: 358 plus one step gives 361, clamped to 360.
  void CtrlWheel() override {
    Value("angle") = std::max(0.0f, std::min(360.0f, float(Value("angle")) + 3.0f * float(Action.changed_Z)));
    PlaceSlider("angle");
  }

  // Built once on the first call and kept from then on; the first list places the bubbles, and the
  // second holds their texts in German.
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
  // Built from Values() and the dialog's MaxX, MaxY each time it is called, so every change of a
  // slider reaches the next preview or apply.
  RotationMirrorMapping Mapping() const { return MakeRotationMirrorMapping(RotationMirrorParamsOf(Values()), MaxX, MaxY); }
};

}  // namespace

std::unique_ptr<FilterDialog> NewRotationMirrorDialog() { return std::make_unique<RotationMirrorDialog>(); }

std::optional<AppliedResult> RotationMirrorFilter() {
  return RunFilterDialog(*NewRotationMirrorDialog());
}
