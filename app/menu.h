// The six commands of the main menu: load, remove, save, information, preview size, quit.
#pragma once

#include <string>

enum MenuCommand { kMenuLoad = 0, kMenuRemove, kMenuSave, kMenuInfo, kMenuPreviewSize, kMenuQuit };

void RunMenuCommand(int command);

void LoadPictureCommand();
// The load command once a file is chosen (also for a file dropped on the main screen): the
// picture becomes the newest, current result; a file that is no readable picture is named in a
// message and the history stays as it was.
void LoadPicture(const std::string& path);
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
