// The command line of lumora-batch: FILTER [name=value ...] INPUT OUTPUT, or --help [FILTER].
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs one command (arguments after the program name). Help goes to `out`, errors to `err`.
// Returns the exit status: 0 done, 1 the picture could not be read or written, 2 a bad command.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
