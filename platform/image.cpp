// Drawable images. Minimal placeholder so the library links; the real version replaces it.
#include "platform/state.h"

struct Image {};

ImagePtr LoadDrawImage(const std::string&) { return nullptr; }
ImagePtr LoadDrawImage(const PixmapPtr&) { return nullptr; }
ImagePtr LoadDrawAnimImage(const std::string&, int, int, int, int) { return nullptr; }
void CentreImageHandle(const ImagePtr&) {}
void SetImageHandle(const ImagePtr&, float, float) {}
int ImageW(const ImagePtr&) { return 0; }
int ImageH(const ImagePtr&) { return 0; }
int ImageFrames(const ImagePtr&) { return 0; }
PixmapPtr LockImagePixmap(const ImagePtr&) { return nullptr; }
