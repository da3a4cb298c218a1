// The double-swirl dialog: the distance of the two centres from the dividing column on slider 1,
// their common height on slider 2 (Ctrl+drag sets both), the strength on slider 3 (or
// Ctrl+wheel), the extent on slider 4.
#include <algorithm>
#include <memory>
#include <string>

#include "controls/action.h"
#include "document/document.h"
#include "filters/dialog.h"
#include "filters/double_swirl_lanes.h"
#include "filters/filters.h"
#include "filters/frame.h"

namespace {

// Keeps the declared parameters in values_ and the dividing column in CenterX. Each preview and
// each apply rebuilds the mapping from Values(), so a slider move or a Ctrl+drag shows on the next
// plot.
class DoubleSwirlDialog : public DeclaredDialog {
 public:
  DoubleSwirlDialog() : DeclaredDialog(DoubleSwirlDeclaration()) {}

  void Entry() override {
    // The declaration has no centerx parameter, so StartDeclared leaves this value alone. It is
    // the column that CtrlDrag mirrors about.
    CenterX = MaxX / 2;  // the dividing column
    StartDeclared();
  }

  void PlotPreview() override { PlotPreviewSources(DoubleSwirlPreviewSource{Mapping()}, CurrentPlanesView()); }
  // The generic lambda lets AddDistortionResult choose the source type. The mapping is built from
  // the values as they stand at this moment.
  AppliedResult Apply() override {
    return AddDistortionResult([&]<class Source>(const Source& source) { return DoubleSwirlPixelsOf<Source>{Mapping(), source}; });
  }

  // The pointer places the swirl of its own side; the other one is mirrored about the dividing
  // column, which stays where it is.
  bool HasCtrlDrag() const override { return true; }
  void CtrlDrag() override {
    // The pointer's column across the preview square, scaled to 0..MaxX.
    const int p = TruncToInt(1.0 * (Action.X - PreviewLeft) / PreviewW * MaxX);
    // With CenterX = 199, a pointer at 120 gives 278 and sets leftx 120, rightx 278. A pointer at
    // 300 gives 98 and sets leftx 98, rightx 300.
    const int mirrored = CenterX + (CenterX - p);
    Value("leftx") = p > CenterX ? mirrored : p;
    Value("rightx") = p > CenterX ? p : mirrored;
    CenterY = TruncToInt(1.0 * (Action.Y - PreviewTop) / PreviewH * MaxY);
    // Both centres ride slider 1, so placing it from leftx is enough. Slider 2 stands at 1 -
    // CenterY / MaxY, and Values() carries CenterY into centery.
    PlaceSlider("leftx");
    FilterSliders[2].setValue(float(1.0 - Ratio(CenterY, MaxY)));
  }
  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override {
    // Each wheel report adds changed_Z degrees within the slider's range -100..100. For example,
    // 95 plus 10 stays at 100.
    Value("strength") = std::max(-100.0f, std::min(100.0f, float(Value("strength")) + float(Action.changed_Z)));
    PlaceSlider("strength");
  }

  // Built on the first call and shared by every later one.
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
  // DoubleSwirlParamsOf puts the dividing column at MaxX / 2 itself, the same column that Entry
  // gives CenterX.
  DoubleSwirlMapping Mapping() const { return MakeDoubleSwirlMapping(DoubleSwirlParamsOf(Values(), MaxX), MaxX, MaxY); }
};

}  // namespace

std::unique_ptr<FilterDialog> NewDoubleSwirlDialog() { return std::make_unique<DoubleSwirlDialog>(); }

// The dialog object lasts only until RunFilterDialog returns. The result is none when the dialog
// is cancelled.
std::optional<AppliedResult> DoubleSwirlFilter() {
  return RunFilterDialog(*NewDoubleSwirlDialog());
}
