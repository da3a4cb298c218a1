// lumora-batch: applies one filter to a picture without a window, with the same code as the
// filter dialog, and writes PNG or JPEG.
#include <iostream>

#include "tools/batch_cli.h"

int main(int argc, char** argv) {
  return RunBatch(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
