// The filter dialogs behind the cells of the filter list.
#pragma once

#include <memory>

class FilterDialog;

using FilterDialogFunction = void (*)();

void MirrorAxisFilter();
void RotationMirrorFilter();
void AxisDistortionFilter();
void TwoAxesDistortionFilter();
void ConcentricFilter();
void SwirlFilter();
void DoubleSwirlFilter();
void PixelManipulationFilter();
void TextureFilter();
void PerspectiveFilter();
void PartialToningFilter();
void RGBPermutationFilter();
void ColorReductionFilter();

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

// The dialog of filter-list cell k (0..12), or nullptr while that filter has no dialog yet.
FilterDialogFunction FilterDialogForCell(int k);
