/*
 * Entry point: records the arguments, installs the FLTK backend, sets the window icons, then runs
 * RunLumora, which never returns.
 */
#include <string>
#include <vector>

#include "app/program.h"
#include "codec/picture_files.h"
#include "platform/backend.h"
#include "platform/backend_fltk.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
  SetProgramArgs(argc, argv);
  SetBackend(MakeFltkBackend());
  std::vector<PixmapPtr> icons;
  // A size whose icon file fails to load is skipped.
  for (int size : kWindowIconSizes)
    if (PixmapPtr icon = LoadPixmap("images/lumora-icon-" + std::to_string(size) + ".png"))
      icons.push_back(std::move(icon));
  SetWindowIcons(icons);
  RunLumora();
}
