#include "filters/filters.h"

#include <array>
#include <cstddef>

FilterDialogFunction FilterDialogForCell(int k) {
  // Cell order of the filter list; the filters still missing open nothing.
  static const std::array<FilterDialogFunction, 13> kCells = {
      MirrorAxisFilter,         // Achsenspiegelung
      RotationMirrorFilter,     // Drehspiegelung
      AxisDistortionFilter,     // Achsenverzerrung
      TwoAxesDistortionFilter,  // Doppelachsenverz.
      ConcentricFilter,         // Kreisverzerrung
      SwirlFilter,              // Wirbelverzerrung
      DoubleSwirlFilter,        // Doppelwirbelverz.
      PixelManipulationFilter,  // Pixelmanipulation
      TextureFilter,            // Texturen
      PerspectiveFilter,        // Perspektive
      PartialToningFilter,      // Partialtoenung
      RGBPermutationFilter,     // RGB-Permutation
      ColorReductionFilter,     // RGB-Reduktion
  };
  return k >= 0 && k < int(kCells.size()) ? kCells[size_t(k)] : nullptr;
}
