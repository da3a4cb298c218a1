/*
 * Reports a missing picture or font by a blocking notice naming the class and path, then ends the
 * program.
 */
#include "controls/build_error.h"

void StopForMissingFile(const std::string& className, const std::string& path) {
  Notify("Error while building '" + className + "':\nThe file '" + path +
             "'\nwasn't found. The program will stop!",
         false);
  EndProgram();
}

ImagePtr RequireImage(ImagePtr image, const std::string& className, const std::string& path) {
  if (!image) StopForMissingFile(className, path);
  return image;
}
