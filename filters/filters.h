// The filter dialogs behind the cells of the filter list.
#pragma once

#include <memory>

class FilterDialog;

using FilterDialogFunction = void (*)();

void MirrorAxisFilter();
void SwirlFilter();
void AxisDistortionFilter();
void TwoAxesDistortionFilter();
void ConcentricFilter();
void RotationMirrorFilter();
void DoubleSwirlFilter();
void PerspectiveFilter();

// The dialogs themselves, for tests that read a dialog's state after it ran.
std::unique_ptr<FilterDialog> NewRotationMirrorDialog();
std::unique_ptr<FilterDialog> NewDoubleSwirlDialog();
std::unique_ptr<FilterDialog> NewPerspectiveDialog();
void RGBPermutationFilter();
void ColorReductionFilter();
// The dialogs themselves, for running them with RunFilterDialog and asking their state.
std::unique_ptr<FilterDialog> MakeRGBPermutationDialog();
std::unique_ptr<FilterDialog> MakeColorReductionDialog();

// The dialog of filter-list cell k (0..12), or nullptr while that filter has no dialog yet.
FilterDialogFunction FilterDialogForCell(int k);
