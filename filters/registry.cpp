// The registered filters: one line each, in the order lumora-batch lists them. A filter's own
// files define its <Name>Declaration().
#include "filters/declaration.h"
#include "filters/filters.h"

// Each entry is expanded once per use, so the declarations and the list below keep the same order.
#define LUMORA_FILTERS(F) \
  F(MirrorAxis)           \
  F(Swirl)                \
  F(Concentric)           \
  F(AxisDistortion)       \
  F(TwoAxesDistortion)    \
  F(RotationMirror)       \
  F(DoubleSwirl)          \
  F(Perspective)          \
  F(ColorReduction)       \
  F(PartialToning)        \
  F(RGBPermutation)       \
  F(PixelManipulation)    \
  F(Texture)

#define LUMORA_DECLARE(Name) const FilterDeclaration& Name##Declaration();
LUMORA_FILTERS(LUMORA_DECLARE)
#undef LUMORA_DECLARE

const std::vector<FilterDeclaration>& DeclaredFilters() {
#define LUMORA_ENTRY(Name) Name##Declaration(),
  // Built once on the first call, in list order.
  static const std::vector<FilterDeclaration> filters = {LUMORA_FILTERS(LUMORA_ENTRY)};
#undef LUMORA_ENTRY
  return filters;
}

// When two filters share a cell, the first in list order wins; nullptr means no filter has cell k.
FilterDialogFunction FilterDialogForCell(int k) {
  for (const FilterDeclaration& f : DeclaredFilters())
    if (f.cell == k) return f.dialog;
  return nullptr;
}
