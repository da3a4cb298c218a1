// The six commands of the main menu: load, remove, save, information, preview size, quit.
#pragma once

#include <string>

enum MenuCommand { kMenuLoad = 0, kMenuRemove, kMenuSave, kMenuInfo, kMenuPreviewSize, kMenuQuit };

void RunMenuCommand(int command);

void LoadPictureCommand();
void RemoveResultCommand();
void SaveResultCommand();
void InfoCommand();
void QuitCommand();

// How a chosen save path is written: ".png", ".jpg" and ".jpeg" (any case) keep the name and
// choose the format; anything else is saved as PNG with ".png" appended.
struct SaveTarget {
  std::string path;
  bool jpeg;
};
SaveTarget SaveTargetFor(const std::string& chosenPath);

extern const char* const kInfoText;
