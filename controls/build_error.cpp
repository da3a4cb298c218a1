#include "controls/build_error.h"

ImagePtr RequireImage(ImagePtr image, const std::string& className, const std::string& path) {
  if (image) return image;
  Notify("Error while building '" + className + "':\nThe file '" + path +
             "'\nwasn't found. The program will stop!",
         false);
  EndProgram();
}
