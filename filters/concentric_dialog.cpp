// The concentric-distortion dialog: the centre on sliders 1 and 2 (or Ctrl+drag), the wave form on
// the option row, the amplitude on slider 3 (or Ctrl+wheel), the frequency on slider 4.
#include <algorithm>
#include <string>

#include "controls/action.h"
#include "controls/radio_group.h"
#include "document/document.h"
#include "filters/concentric_lanes.h"
#include "filters/declaration.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/frame.h"

namespace {

class ConcentricDialog : public DeclaredDialog {
 public:
  ConcentricDialog() : DeclaredDialog(ConcentricDeclaration()) {}

  // The centre and the wave from the declaration; amplitude and frequency open where their
  // sliders give the wave's start values for the picture.
  void Entry() override {
    StartDeclared();
    q_ = ConcentricRingUnit(MaxX, MaxY);
    wave_ = ConcentricWave(int(Value("wave")));
    FilterSliders[3].setValue(kConcentricAmplitudeSliderStart);
    FilterSliders[4].setValue(ConcentricFrequencySliderStart(q_));
    waves_ = TRectRadioButtonHorizontalGroup::build(250, 14, "images/KonzentrischChoice.png",
                                                    "images/KonzentrischChoiceAuswahl.png", 3, 100, 50, 0, 0.5f);
    shown_ = Params();
  }

  bool Controls() override {
    bool changed = ShowCentreSliders(true);
    if (const int s = waves_.show(); s > 0) {
      wave_ = ConcentricWave(s - 1);
      changed = true;
    }
    changed |= FilterSliders[3].show() != 0;
    changed |= FilterSliders[4].show() != 0;
    return changed;
  }

  // A and F follow the sliders and the wave whenever the preview is plotted; the render and the
  // recipe take them from the last plotted preview, since a slider can move by less than a report
  // (a click that snaps its knob) without a redraw.
  void PlotPreview() override {
    shown_ = Params();
    PlotPreviewSources(ConcentricPreviewSource{Mapping()}, CurrentPlanesView());
  }
  AppliedResult Apply() override {
    return AddDistortionResult([&]<class Source>(const Source& source) { return ConcentricPixelsOf<Source>{Mapping(), source}; });
  }

  bool HasCtrlDrag() const override { return true; }
  void CtrlDrag() override { CentreFromPointer(FilterSliders[1], FilterSliders[2], true); }
  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override {
    FilterSliders[3].setValue(float(std::max(0.0, std::min(1.0, FilterSliders[3].Value + 0.02 * Action.changed_Z))));
  }

  std::string RecipeStep() const override {
    const ConcentricParams& p = shown_;
    ParamValues v;
    v["centerx"] = p.centerX;
    v["centery"] = p.centerY;
    v["wave"] = int(p.wave);
    v["amplitude"] = p.amplitude;
    v["frequency"] = p.frequency;
    return StepText(filter_, v, StepNumbers::kDialog);
  }

  const HelpPage& Help() const override {
    static const HelpPage page = MakeHelpPage(
        {{205, 18, -1, 1}, {417, 0, -1, 1}, kApplyBubble, {395, 230, 1, -1}, {575, 3, 1, 1}, kCancelBubble,
         {624, 135, 1, 1}},
        {HelpBlock(15, 30, {"Mit diesen beiden Reglern wird", "das Kreis-Zentrum verschoben.",
                            "Alternativ kann es auch direkt", "in der Vorschau mit der Maus",
                            "und gehaltener Control-Taste", "verschoben werden"}),
         HelpBlock(230, 12, {"Dies ist eine Vorschau des", "konzentrisch-verzerrten Bilds.",
                             "Die Vorschau kann mit der", "Maus verschoben und mit dem",
                             "Mausrad gezoomt werden."}),
         HelpBlock(415, 140, {"In den oberen Optionen kann", "die konzentrische Verzerrung",
                              "in der Art ihrer Ausformung", "variiert werden."}),
         HelpBlock(590, 15, {"Dieser Regler bestimmt die", "Amplitude der Verzerrung.",
                             "Alternativ kann sie direkt in", "der Vorschau mit dem Maus-",
                             "rad und gehaltener Control-", "Taste geregelt werden."}),
         HelpBlock(637, 150, {"Mit dem Regler ganz rechts", "kann man die Frequenz der",
                              "konzentrischen Kreise bzw.", "ihre Wiederholungsrate fest-", "legen."}),
         ApplyHelpBlock(), CancelHelpBlock()});
    return page;
  }

 private:
  ConcentricParams Params() const {
    return {CenterX, CenterY, wave_, ConcentricAmplitude(wave_, q_, FilterSliders[3].Value),
            ConcentricFrequency(wave_, FilterSliders[4].Value)};
  }
  ConcentricMapping Mapping() const { return MakeConcentricMapping(shown_, MaxX, MaxY); }

  ConcentricParams shown_{};
  int q_ = 0;
  ConcentricWave wave_ = ConcentricWave::kSine;
  TRectRadioButtonHorizontalGroup waves_;
};

}  // namespace

std::unique_ptr<FilterDialog> NewConcentricDialog() { return std::make_unique<ConcentricDialog>(); }

std::optional<AppliedResult> ConcentricFilter() { return RunFilterDialog(*NewConcentricDialog()); }
