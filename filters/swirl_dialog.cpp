// The swirl dialog: the centre on sliders 1 and 2 (or Ctrl+drag), the strength on slider 3 (or
// Ctrl+wheel), the extent of the swirled region on slider 4.
#include <algorithm>
#include <string>

#include "app/shared.h"
#include "app/state.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/recipe_text.h"
#include "filters/swirl.h"

namespace {

class SwirlDialog : public MappedFilterDialog<SwirlMapping, SwirlSource> {
 public:
  void Entry() override {
    CenterX = MaxX / 2;
    CenterY = MaxY / 2;
    strength_ = 30.0f;
    falloff_ = 10;
    FilterSliders[1].setValue(0.5f);
    FilterSliders[2].setValue(0.5f);
    FilterSliders[3].setValue(0.65f);
    FilterSliders[4].setValue(0.18f);
    radialStep_ = SwirlRadialStep(MaxX, MaxY);
  }

  bool Controls() override {
    bool changed = ShowCentreSliders(true);
    if (FilterSliders[3].show()) {
      strength_ = float(-100.0 + FilterSliders[3].Value * 200.0);
      changed = true;
    }
    if (FilterSliders[4].show()) {
      falloff_ = TruncToInt(1.0 + FilterSliders[4].Value * 50.0);
      changed = true;
    }
    return changed;
  }

  // The swirl's own column walks work on several points at once.
  void PlotPreview() override { PlotPreviewSources(SwirlPreviewSource{MakeMapping()}, CurrentPlanesView()); }
  void Apply() override {
    AddDistortionResult([&]<class Source>(const Source& source) { return SwirlPixelsOf<Source>{MakeMapping(), source}; });
  }

  bool HasCtrlDrag() const override { return true; }
  void CtrlDrag() override { CentreFromPointer(FilterSliders[1], FilterSliders[2], true); }
  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override {
    strength_ = std::max(-100.0f, std::min(100.0f, strength_ + float(Action.changed_Z)));
    FilterSliders[3].setValue((strength_ + 100.0f) / 200.0f);
  }

  std::string RecipeStep() const override {
    return "swirl centerx=" + std::to_string(CenterX) + " centery=" + std::to_string(CenterY) +
           " strength=" + RecipeFloat(strength_) + " falloff=" + std::to_string(falloff_);
  }

  const HelpPage& Help() const override {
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
  SwirlMapping MakeMapping() const override {
    return MakeSwirlMapping({CenterX, CenterY, strength_, falloff_}, MaxX, MaxY, radialStep_);
  }
  float strength_ = 30.0f;
  int falloff_ = 10;
  float radialStep_ = 0;
};

}  // namespace

void SwirlFilter() {
  SwirlDialog dialog;
  RunFilterDialog(dialog);
}
