// The axis-distortion dialog: one wave across an axis through the centre.
#include "filters/axis_wave_dialog.h"
#include "filters/filters.h"

namespace {

// Only the help page is its own; the rest comes from AxisWaveDialog, constructed here with false.
class AxisDistortionDialog : public AxisWaveDialog {
 public:
  AxisDistortionDialog() : AxisWaveDialog(false) {}

  const HelpPage& Help() const override {
    // Seven bubbles and seven text blocks: the shared Apply and lower Cancel entries come
    // ready-made, and the rest describe the centre sliders, the preview, amplitude, frequency and
    // the axis angle.
    static const HelpPage page = MakeHelpPage(
        {{205, 18, -1, 1}, {412, 0, -1, 1}, kApplyBubble, {620, 3, -1, 1}, {760, 190, -1, 1}, kLowerCancelBubble,
         {624, -5, 1, 1}},
        {HelpBlock(15, 30, {"Mit diesen beiden Reglern wird", "die Achsenposition verschoben.",
                            "Alternativ kann sie auch direkt", "in der Vorschau mit der Maus",
                            "und gehaltener Control-Taste", "verschoben werden"}),
         HelpBlock(225, 12, {"Dies ist eine Vorschau des", "Achsen-verzerrten Bildes.",
                             "Die Vorschau kann mit der", "Maus verschoben und mit dem",
                             "Mausrad gezoomt werden."}),
         HelpBlock(434, 15, {"Dieser Regler bestimmt die", "Amplitude der Verzerrung.",
                             "Alternativ kann sie direkt in", "der Vorschau mit dem Maus-",
                             "rad und gehaltener Control-", "Taste geregelt werden."}),
         HelpBlock(638, 10, {"Mit diesem Regler kann man", "die Frequenz der Achsenver-",
                             "zerrung bzw. ihre perio-", "dische Wiederholungsrate", "festlegen."}),
         HelpBlock(573, 210, {"Mit dem letzten Regler ganz", "rechts kann man die Achse", "drehen."}),
         ApplyHelpBlock(), LowerCancelHelpBlock()});
    // Being static, the page is built on the first call, so every later call returns the same
    // page.
    return page;
  }
};

}  // namespace

// Hands the dialog out as its FilterDialog base, owned by the caller.
std::unique_ptr<FilterDialog> NewAxisDistortionDialog() { return std::make_unique<AxisDistortionDialog>(); }

// The dialog lives until RunFilterDialog returns, which gives this function's result; the
// declaration's dialog field points here.
std::optional<AppliedResult> AxisDistortionFilter() {
  return RunFilterDialog(*NewAxisDistortionDialog());
}
