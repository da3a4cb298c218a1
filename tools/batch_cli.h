// The command line of lumora-batch: a filter or a chain of filters on one picture or on many,
// a recipe replayed, a contact sheet, or --help [FILTER].
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs one command (arguments after the program name). Help and summaries go to `out`, errors to
// `err`; `terminal`: err is a terminal, so a run over many files shows a progress line there.
// Returns the exit status: 0 done, 1 a picture could not be read or written, 2 a bad command.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool terminal = false);
