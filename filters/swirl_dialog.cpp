// The swirl dialog: the centre on sliders 1 and 2 (or Ctrl+drag), the strength on slider 3 (or
// Ctrl+wheel), the extent of the swirled region on slider 4.
#include <algorithm>
#include <string>

#include "controls/action.h"
#include "document/document.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/frame.h"
#include "filters/swirl_lanes.h"

namespace {

// The radial step is fixed when the dialog is entered, and MakeMapping combines it with the
// current values for every preview and apply.
class SwirlDialog : public MappedFilterDialog<SwirlMapping, SwirlSource> {
 public:
  SwirlDialog() : MappedFilterDialog(SwirlDeclaration()) {}

  void Entry() override {
    StartDeclared();
    // radialStep_ stays 0 until this line, so Entry must run before any preview or apply needs a
    // mapping.
    radialStep_ = SwirlRadialStep(MaxX, MaxY);
  }

  // The swirl's own column walks work on several points at once.
  void PlotPreview() override { PlotPreviewSources(SwirlPreviewSource{MakeMapping()}, CurrentPlanesView()); }
  AppliedResult Apply() override {
    // Generic over the source kind, so the same mapping wraps whichever source AddDistortionResult
    // supplies.
    return AddDistortionResult([&]<class Source>(const Source& source) { return SwirlPixelsOf<Source>{MakeMapping(), source}; });
  }

  bool HasCtrlDrag() const override { return true; }
  // Sliders 1 and 2 hold the centre; the true flag matches CentreYParam(true) in the swirl
  // declaration.
  void CtrlDrag() override { CentreFromPointer(FilterSliders[1], FilterSliders[2], true); }
  bool HasCtrlWheel() const override { return true; }
  // One degree per wheel step, clamped to -100..100, and PlaceSlider then moves slider 3. Example:
  // 99.5 plus two steps gives 101.5, clamped to 100.
  void CtrlWheel() override {
    Value("strength") = std::max(-100.0f, std::min(100.0f, float(Value("strength")) + float(Action.changed_Z)));
    PlaceSlider("strength");
  }

  const HelpPage& Help() const override {
    // Built once on the first call; the first list places the bubbles, and the second holds their
    // German texts.
    static const HelpPage page = MakeHelpPage(
        {{205, 18, -1, 1}, {420, 3, -1, 1}, kApplyBubble, {631, 3, -1, 1}, kCancelBubble,
         {624, 118, 1, 1}},
        {HelpBlock(15, 30, {"Mit diesen beiden Reglern wird", "das Wirbelzentrum verschoben.",
                            "Alternativ kann es auch direkt", "in der Vorschau mit der Maus",
                            "und gehaltener Control-Taste", "verschoben werden"}),
         HelpBlock(233, 15, {"Dies ist eine Vorschau des", "Wirbel-verformten Bildes.",
                             "Die Vorschau kann mit der", "Maus verschoben und mit dem",
                             "Mausrad gezoomt werden."}),
         HelpBlock(442, 15, {"Mit diesem Regler bestimmt", "man die Staerke des Wirbels.",
                             "Alternativ kann sie direkt", "in der Vorschau mit dem Maus-",
                             "rad und gehaltener Control-", "Taste geregelt werden."}),
         HelpBlock(639, 135, {"Mit diesem Regler kann man", "die Ausdehnung bzw. die",
                              "Groesse des Bildbereichs", "bestimmen, der durch den",
                              "Wirbel verformt werden soll."}),
         ApplyHelpBlock(), CancelHelpBlock()});
    return page;
  }

 private:
  // Uses the radialStep_ stored by Entry rather than working it out again from MaxX, MaxY.
  SwirlMapping MakeMapping() const override { return MakeSwirlMapping(SwirlParamsOf(Values()), MaxX, MaxY, radialStep_); }
  // k for the current picture, in degrees per pixel; 0 before Entry.
  float radialStep_ = 0;
};

}  // namespace

std::optional<AppliedResult> SwirlFilter() {
  SwirlDialog dialog;
  return RunFilterDialog(dialog);
}
