// What --help and the manual page say about the filters, both read from the declarations.
#pragma once

#include <string>

#include "tools/batch_filters.h"

// "help; range, default value": a parameter's line after its name.
std::string ParamSummary(const BatchParam& p);

// The manual page's FILTERS section, from ".SH FILTERS" to the end of its last line.
std::string ManualFilterSection();
