// The perspective dialog: the depth on slider 1, the tilt on slider 2 (upright up to the middle,
// upside down above), the vanishing point on slider 3 (Ctrl+drag sets tilt and vanishing point),
// the light on slider 4 (or Ctrl+wheel). Applied, the result is only as high as the compressed
// plane and becomes the working picture with its new height.
#include <algorithm>
#include <memory>
#include <string>

#include "controls/action.h"
#include "document/document.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/frame.h"
#include "filters/perspective.h"

namespace {

class PerspectiveDialog : public DeclaredDialog {
 public:
  PerspectiveDialog() : DeclaredDialog(PerspectiveDeclaration()) {}

  void Entry() override {
    CenterX = (MaxX + 1) / 2;
    CenterY = (MaxY + 1) / 2;
    StartDeclared();
  }

  // Points that show nothing stay unplotted on the black square.
  void PlotPreview() override {
    const PerspectiveMapping m = Mapping();
    const PlanesView planes = CurrentPlanesView();
    ::PlotPreview([&](float u, float v) { return PerspectiveColour(m, planes, u, v); });
  }

  AppliedResult Apply() override {
    const PerspectiveMapping m = Mapping();
    const PerspectiveBand band = PerspectiveResultBand(m);
    return AddDistortionResult([&]<class Source>(const Source& source) { return PerspectivePixelsOf<Source>{m, source, band.firstRow}; },
                        ResultShape{MaxX, band.height - 1, true});
  }

  // The pointer's position in the square sets the vanishing point (x) and the tilt (y).
  bool HasCtrlDrag() const override { return true; }
  void CtrlDrag() override {
    FilterSliders[3].setValue(1.0f * float(Action.X - PreviewLeft) / float(PreviewW));
    FilterSliders[2].setValue(1.0f * float(Action.Y - PreviewTop) / float(PreviewH));
    FollowSlider("tilt");
    FollowSlider("vanishing");
  }
  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override {
    const float s4 = FilterSliders[4].Value + 0.05f * float(Action.changed_Z);
    FilterSliders[4].setValue(std::max(0.0f, std::min(1.0f, s4)));
    FollowSlider("light");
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
  PerspectiveMapping Mapping() const { return MakePerspectiveMapping(PerspectiveParamsOf(values_), MaxX, MaxY); }
};

}  // namespace

std::unique_ptr<FilterDialog> NewPerspectiveDialog() { return std::make_unique<PerspectiveDialog>(); }

std::optional<AppliedResult> PerspectiveFilter() {
  return RunFilterDialog(*NewPerspectiveDialog());
}
