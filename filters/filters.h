// The filter dialogs behind the cells of the filter list.
#pragma once

#include <memory>

class FilterDialog;
using FilterDialogFunction = void (*)();

void MirrorAxisFilter();
void SwirlFilter();
void PixelManipulationFilter();
void TextureFilter();
// The dialog objects behind those functions, for a test that reads their state after a run.
std::unique_ptr<FilterDialog> NewPixelManipulationDialog();
std::unique_ptr<FilterDialog> NewTextureDialog();

// The dialog of filter-list cell k (0..12), or nullptr while that filter has no dialog yet.
FilterDialogFunction FilterDialogForCell(int k);
