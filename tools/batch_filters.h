// The filters lumora-batch can apply: the filters' own declarations, read under lumora-batch's
// names.
#pragma once

#include "filters/declaration.h"

using BatchParam = FilterParam;
using BatchParamKind = ParamKind;
using BatchAxis = ParamAxis;
using BatchValues = ParamValues;
using BatchRGB = ParamRGB;
using BatchError = FilterRunError;
using BatchFilter = FilterDeclaration;

inline const std::vector<BatchFilter>& BatchFilters() { return DeclaredFilters(); }
inline const BatchFilter* FindBatchFilter(const std::string& name) { return FindDeclaredFilter(name); }
