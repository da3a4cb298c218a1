// The filter dialogs behind the cells of the filter list.
#pragma once

#include <memory>
#include <optional>

#include "filters/write_back.h"

class FilterDialog;

// Runs the filter's dialog; gives the applied result, if any, for the history.
using FilterDialogFunction = std::optional<AppliedResult> (*)();

std::optional<AppliedResult> MirrorAxisFilter();
std::optional<AppliedResult> RotationMirrorFilter();
std::optional<AppliedResult> AxisDistortionFilter();
std::optional<AppliedResult> TwoAxesDistortionFilter();
std::optional<AppliedResult> ConcentricFilter();
std::optional<AppliedResult> SwirlFilter();
std::optional<AppliedResult> DoubleSwirlFilter();
std::optional<AppliedResult> PixelManipulationFilter();
std::optional<AppliedResult> TextureFilter();
std::optional<AppliedResult> PerspectiveFilter();
std::optional<AppliedResult> PartialToningFilter();
std::optional<AppliedResult> RGBPermutationFilter();
std::optional<AppliedResult> ColorReductionFilter();

// The dialog objects behind some of those functions, for tests that run them with
// RunFilterDialog and read their state afterwards.
std::unique_ptr<FilterDialog> NewRotationMirrorDialog();
std::unique_ptr<FilterDialog> NewAxisDistortionDialog();
std::unique_ptr<FilterDialog> NewTwoAxesDistortionDialog();
std::unique_ptr<FilterDialog> NewConcentricDialog();
std::unique_ptr<FilterDialog> NewDoubleSwirlDialog();
std::unique_ptr<FilterDialog> NewPixelManipulationDialog();
std::unique_ptr<FilterDialog> NewTextureDialog();
std::unique_ptr<FilterDialog> NewPerspectiveDialog();
std::unique_ptr<FilterDialog> NewPartialToningDialog();
std::unique_ptr<FilterDialog> NewRGBPermutationDialog();
std::unique_ptr<FilterDialog> NewColorReductionDialog();

// The dialog of filter-list cell k (0..12), or nullptr for a k outside the list.
FilterDialogFunction FilterDialogForCell(int k);
