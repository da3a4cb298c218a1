#include "app/program.h"
#include "platform/backend.h"
#include "platform/backend_fltk.h"

int main(int argc, char** argv) {
  SetProgramArgs(argc, argv);
  SetBackend(MakeFltkBackend());
  RunLumora();
}
