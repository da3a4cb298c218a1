// A look before choosing: one picture through every filter at its start values, on one sheet.
#pragma once

#include <ostream>
#include <string>

// Writes the sheet of `input` to `output` (PNG or JPEG by its extension). Returns the exit status
// as RunBatch does; messages go to `err`.
int ContactSheet(const std::string& input, const std::string& output, std::ostream& err);
