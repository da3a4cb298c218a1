#include "filters/filters.h"

#include <array>
#include <cstddef>

FilterDialogFunction FilterDialogForCell(int k) {
  // Cell order of the filter list; the filters still missing open nothing.
  static const std::array<FilterDialogFunction, 13> kCells = {
      MirrorAxisFilter,  // Achsenspiegelung
      nullptr,           // Drehspiegelung
      nullptr,           // Achsenverzerrung
      nullptr,           // Doppelachsenverz.
      nullptr,           // Kreisverzerrung
      SwirlFilter,       // Wirbelverzerrung
      nullptr,           // Doppelwirbelverz.
      PixelManipulationFilter,  // Pixelmanipulation
      TextureFilter,     // Texturen
      nullptr,           // Perspektive
      nullptr,           // Partialtoenung
      nullptr,           // RGB-Permutation
      nullptr,           // RGB-Reduktion
  };
  return k >= 0 && k < int(kCells.size()) ? kCells[size_t(k)] : nullptr;
}
