// The mirror-axis dialog: the axis point on sliders 1 and 2 (or Ctrl+drag), its direction on
// slider 3 (or Ctrl+wheel).
#include <algorithm>
#include <string>

#include "controls/action.h"
#include "document/document.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/frame.h"
#include "filters/mirror_axis.h"
#include "filters/recipe_text.h"

namespace {

// The base is given the mapping type and MirrorAxisSource. This class adds the Ctrl gestures, the
// help page and MakeMapping.
class MirrorAxisDialog : public MappedFilterDialog<MirrorAxisMapping, MirrorAxisSource> {
 public:
  MirrorAxisDialog() : MappedFilterDialog(MirrorAxisDeclaration()) {}

  bool HasCtrlDrag() const override { return true; }
  void CtrlDrag() override { CentreFromPointer(FilterSliders[1], FilterSliders[2], false); }
  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override {
    // Each wheel step turns the axis by 3 degrees, and a positive changed_Z lowers the angle: 270
    // with changed_Z = 2 becomes 264. The result is clamped to 0..360, and then the slider is
    // moved to match.
    Value("angle") = std::max(0.0f, std::min(360.0f, float(Value("angle")) - 3.0f * float(Action.changed_Z)));
    PlaceSlider("angle");
  }

  // The page is built on the first call only; as a static it outlives every dialog, so the
  // returned reference stays valid.
  const HelpPage& Help() const override {
    static const HelpPage page = MakeHelpPage(
        {{205, 18, -1, 1}, kApplyBubble, kCancelBubble, {350, 3, 1, 1}, {560, 18, 1, 1}},
        {HelpBlock(15, 30, {"Mit diesen beiden Reglern wird", "die Spiegelachse verschoben.",
                            "Alternativ kann sie auch direkt", "in der Vorschau mit der Maus",
                            "und gehaltener Control-Taste", "verschoben werden"}),
         ApplyHelpBlock(), CancelHelpBlock(),
         HelpBlock(364, 15, {"Dies ist eine Vorschau des", "achsengespiegelten Bildes.",
                             "Die Vorschau kann mit der", "Maus verschoben und mit dem",
                             "Mausrad gezoomt werden."}),
         HelpBlock(574, 30, {"Mit diesem Regler kann die", "Spiegelachse gedreht werden.",
                             "Alternativ kann sie auch direkt", "in der Vorschau mit dem Maus-",
                             "rad und gehaltener Control-", "Taste gedreht werden"})});
    return page;
  }

 private:
  // Reads centre and angle from the current values, together with the picture bounds MaxX and
  // MaxY, each time the base asks for a mapping.
  MirrorAxisMapping MakeMapping() const override {
    return MakeMirrorAxisMapping(MirrorAxisParamsOf(Values()), MaxX, MaxY);
  }
};

}  // namespace

// Each call runs a fresh dialog with start values from the declaration; the optional is empty when
// nothing was applied.
std::optional<AppliedResult> MirrorAxisFilter() {
  MirrorAxisDialog dialog;
  return RunFilterDialog(dialog);
}
