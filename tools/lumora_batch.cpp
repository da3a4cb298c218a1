// lumora-batch: applies filters to pictures without a window, with the same code as the filter
// dialogs, and writes PNG or JPEG.
#include <unistd.h>

#include <iostream>

#include "platform/platform.h"
#include "tools/batch_cli.h"

int main(int argc, char** argv) {
  RemoveTemporaryFilesOnSignals();
  return RunBatch(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                  isatty(STDERR_FILENO) == 1);
}
