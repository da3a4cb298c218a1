// What the axis and the two-axes distortion dialogs share: the centre on sliders 1 and 2 (or
// Ctrl+drag), the amplitude on slider 3 (or Ctrl+wheel), the frequency on slider 4, the angle on
// slider 5; an opaque preview; the cancel help block 3 pixels lower than the standard one.
#pragma once

#include <string>
#include <vector>

#include "filters/axis_distortion_lanes.h"
#include "filters/dialog.h"

class AxisWaveDialog : public DeclaredDialog {
 public:
  explicit AxisWaveDialog(bool twoAxes)
      : DeclaredDialog(twoAxes ? TwoAxesDistortionDeclaration() : AxisDistortionDeclaration()), twoAxes_(twoAxes) {}

  // Partly transparent pixels are shown opaque in the preview; the result keeps their alpha.
  void PlotPreview() override;
  AppliedResult Apply() override;
  bool HasCtrlDrag() const override { return true; }
  void CtrlDrag() override;
  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override;

 protected:
  // The standard cancel block, 3 pixels lower.
  static std::vector<HelpLine> LowerCancelHelpBlock();
  static constexpr HelpBubble kLowerCancelBubble{460, 313, 1, 1};

 private:
  AxisWaveMapping Mapping() const;
  bool twoAxes_;
};
