// The filter dialogs behind the cells of the filter list.
#pragma once

using FilterDialogFunction = void (*)();

void MirrorAxisFilter();
void SwirlFilter();
void PixelManipulationFilter();
void TextureFilter();

// The dialog of filter-list cell k (0..12), or nullptr while that filter has no dialog yet.
FilterDialogFunction FilterDialogForCell(int k);
