// The frame every filter dialog shares: background with the preview hole, sliders, the three round
// buttons, the sunken preview square with pan and zoom, the help page, Escape/cancel and
// Enter/apply. A filter supplies only its hooks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "filters/declaration.h"
#include "filters/help.h"
#include "filters/preview.h"
#include "filters/write_back.h"

class TVerticalSlider;

class FilterDialog {
 public:
  virtual ~FilterDialog() = default;
  // Centre reset, slider start values, parameter start values, extra controls.
  virtual void Entry() = 0;
  // Shows the filter's controls in order; true when one of them changed a parameter.
  virtual bool Controls() = 0;
  // Controls shown after the apply check, before the frame is presented; true when one of them
  // changed a parameter (the preview is then plotted in the next two frames).
  virtual bool LateControls() { return false; }
  // Controls that stay visible on the help page: drawn after the Apply button, under the bubbles.
  virtual void HelpControls() {}
  // Runs when the dialog is left by apply or cancel (a close request ends the program at once).
  virtual void Leave() {}
  // Per-preview precomputation and the preview scan.
  virtual void PlotPreview() = 0;
  // Renders the full-size result into the history (AddFilterResult with the filter's pixel).
  virtual AppliedResult Apply() = 0;
  virtual bool HasCtrlDrag() const { return false; }
  virtual void CtrlDrag() {}
  virtual bool HasCtrlWheel() const { return false; }
  virtual void CtrlWheel() {}
  virtual const HelpPage& Help() const = 0;
  // The lumora-batch step that gives the same pixels as Apply on the same picture: the filter's
  // batch name and every parameter as name=value, in the dialog's current state (for example
  // "swirl centerx=31 centery=23 strength=32 falloff=10"); empty only for a dialog made up by a
  // test.
  virtual std::string RecipeStep() const { return {}; }
};

// A dialog whose parameters are its filter's declaration: they open at their start values with
// their sliders placed, follow the sliders that carry them, and make the recipe step. Where the
// filter has a centre, CenterX and CenterY hold it (Ctrl+drag moves them).
class DeclaredDialog : public FilterDialog {
 public:
  explicit DeclaredDialog(const FilterDeclaration& filter) : filter_(filter) {}
  void Entry() override { StartDeclared(); }
  bool Controls() override { return ShowDeclaredSliders(); }
  std::string RecipeStep() const override { return StepText(filter_, Values(), StepNumbers::kDialog); }

 protected:
  // Every parameter at its start for the picture, every slider that carries one at its start.
  void StartDeclared();
  // Shows the sliders that carry parameters, in slider order; true when one moved a value.
  bool ShowDeclaredSliders();
  // The slider that carries `name` placed at the value's position, or the value taken from where
  // its slider stands.
  void PlaceSlider(const std::string& name);
  void FollowSlider(const std::string& name);
  // The current values, the centre taken from CenterX and CenterY.
  ParamValues Values() const;
  // The same with every other parameter a slider carries taken from where its slider stands now:
  // for a dialog that reads its sliders at each pass, so that a knob that snaps to the drag grid
  // without a report still counts.
  ParamValues ValuesAtSliders() const;
  double& Value(const std::string& name) { return values_.at(name); }

  const FilterDeclaration& filter_;
  ParamValues values_;
};

// Runs the dialog until it is cancelled or applied; a close request ends the program. Gives the
// applied result, for the caller to put into the history; none when cancelled or when there was
// no room for a result.
std::optional<AppliedResult> RunFilterDialog(FilterDialog& dialog);

// A filter whose pixel is the planes' pixel at Source(mapping, x, y): the preview and the full
// render use the same source function, with a mapping made once per pass from the parameters.
template <class Mapping, SourcePos (*Source)(const Mapping&, float, float)>
class MappedFilterDialog : public DeclaredDialog {
 public:
  using DeclaredDialog::DeclaredDialog;
  void PlotPreview() override {
    const Mapping m = MakeMapping();
    PlotPreviewSources([&](float u, float v) { return Source(m, u, v); }, CurrentPlanesView());
  }
  AppliedResult Apply() override {
    const Mapping m = MakeMapping();
    return AddDistortionResult([&](const auto& source) {
      return [&m, source](int x, int y) { return source.ARGB(Source(m, float(x), float(y))); };
    });
  }

 protected:
  virtual Mapping MakeMapping() const = 0;
};

// Shows the centre sliders 1 (x) and 2 (y); true when one of them moved the centre.
bool ShowCentreSliders(bool invertedY);

// The centre shared by the filters that have one. `invertedY`: the vertical slider's top is the
// picture's top.
void CentreFromSliderX(const TVerticalSlider& slider);
void CentreFromSliderY(const TVerticalSlider& slider, bool invertedY);
// Ctrl+drag: the centre follows the pointer, mapped through the preview square onto the whole
// picture; both sliders follow.
void CentreFromPointer(TVerticalSlider& sliderX, TVerticalSlider& sliderY, bool invertedY);
