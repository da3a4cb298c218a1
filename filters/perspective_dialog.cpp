// The perspective dialog: the depth on slider 1, the tilt on slider 2 (upright up to the middle,
// upside down above), the vanishing point on slider 3 (Ctrl+drag sets tilt and vanishing point),
// the light on slider 4 (or Ctrl+wheel). Applied, the result is only as high as the compressed
// plane and becomes the working picture with its new height.
#include <algorithm>
#include <memory>
#include <string>

#include "app/shared.h"
#include "app/state.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/perspective.h"
#include "filters/recipe_text.h"

namespace {

class PerspectiveDialog : public FilterDialog {
 public:
  void Entry() override {
    CenterX = (MaxX + 1) / 2;
    CenterY = (MaxY + 1) / 2;
    FilterSliders[1].setValue(0.4f);
    FilterSliders[2].setValue(0.2f);
    FilterSliders[3].setValue(0.2f);
    FilterSliders[4].setValue(0.75f);
    params_.depth = FilterSliders[1].Value;
    params_.tilt = FilterSliders[2].Value;
    params_.vanishing = FilterSliders[3].Value;
  }

  // The factors follow a slider when it reports a change; the light is read where it is used.
  bool Controls() override {
    bool changed = false;
    if (FilterSliders[1].show()) {
      params_.depth = FilterSliders[1].Value;
      changed = true;
    }
    if (FilterSliders[2].show()) {
      params_.tilt = FilterSliders[2].Value;
      changed = true;
    }
    if (FilterSliders[3].show()) {
      params_.vanishing = FilterSliders[3].Value;
      changed = true;
    }
    if (FilterSliders[4].show()) changed = true;
    return changed;
  }

  // Points that show nothing stay unplotted on the black square.
  void PlotPreview() override {
    const PerspectiveMapping m = Mapping();
    const PlanesView planes = CurrentPlanesView();
    ::PlotPreview([&](float u, float v) { return PerspectiveColour(m, planes, u, v); });
  }

  void Apply() override {
    const PerspectiveMapping m = Mapping();
    const PerspectiveBand band = PerspectiveResultBand(m);
    AddDistortionResult([&]<class Source>(const Source& source) { return PerspectivePixelsOf<Source>{m, source, band.firstRow}; },
                        ResultShape{MaxX, band.height - 1, true});
  }

  // The pointer's position in the square sets the vanishing point (x) and the tilt (y).
  bool HasCtrlDrag() const override { return true; }
  void CtrlDrag() override {
    FilterSliders[3].setValue(1.0f * float(Action.X - PreviewLeft) / float(PreviewW));
    FilterSliders[2].setValue(1.0f * float(Action.Y - PreviewTop) / float(PreviewH));
    params_.tilt = FilterSliders[2].Value;
    params_.vanishing = FilterSliders[3].Value;
  }
  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override {
    const float s4 = FilterSliders[4].Value + 0.05f * float(Action.changed_Z);
    FilterSliders[4].setValue(std::max(0.0f, std::min(1.0f, s4)));
  }

  std::string RecipeStep() const override {
    return "perspective depth=" + RecipeFloat(params_.depth) + " tilt=" + RecipeFloat(params_.tilt) +
           " vanishing=" + RecipeFloat(params_.vanishing) + " light=" + RecipeFloat(FilterSliders[4].Value);
  }

  const HelpPage& Help() const override {
    static const HelpPage page = MakeHelpPage(
        {{228, 8, -1, 1}, {430, 3, -1, 1}, kApplyBubble, {631, 3, -1, 1}, {99, 185, 1, 1}, kCancelBubble,
         {624, 118, 1, 1}},
        {HelpBlock(109, 197, {"Der 1. Regler bestimmt, wie eng", "der obere Bildrand gestaucht wird,",
                              "um eine Tiefe bzw. Entfernung", "wie bei einer 3D-Ansicht zu",
                              "suggerieren."}),
         HelpBlock(37, 20, {"Mit dem 2. Regler 'dreht' man"}),
         HelpBlock(38, 35, {"das Bild quasi dreidimensional.", "Alternativ kann das Bild auch",
                            "in der Vorschau mit der Maus", "und gehaltener Control-Taste",
                            "quasi 'gedreht' werden."}),
         ApplyHelpBlock(), CancelHelpBlock(),
         HelpBlock(241, 15, {"Dies ist eine Vorschau des Bilds,", "das wie in einer 3D-Perspektive",
                             "gestaucht und belichtet wird.", "Die Vorschau kann mit der",
                             "Maus verschoben und mit dem", "Mausrad gezoomt werden."}),
         HelpBlock(442, 15, {"Dieser Regler richtet quasi den", "Fluchtpunkt der Perspektive aus.",
                             "Alternativ kann er auch direkt", "in der Vorschau mit der Maus",
                             "und gehaltener Control-Taste", "ausgerichtet werden"}),
         HelpBlock(639, 130, {"Dieser Regler bestimmt, wie", "stark das Bild 'nach hinten'",
                              "abgedunkelt werden soll,", "Alternativ kann man in der",
                              "Vorschau mit Mausrad und", "Control-Taste abdunkeln."})});
    return page;
  }

 private:
  PerspectiveMapping Mapping() const {
    PerspectiveParams p = params_;
    p.light = FilterSliders[4].Value;
    return MakePerspectiveMapping(p, MaxX, MaxY);
  }
  PerspectiveParams params_;
};

}  // namespace

std::unique_ptr<FilterDialog> NewPerspectiveDialog() { return std::make_unique<PerspectiveDialog>(); }

void PerspectiveFilter() { RunFilterDialog(*NewPerspectiveDialog()); }
