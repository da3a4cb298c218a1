// Text. Minimal placeholder so the library links; the real FreeType version replaces it.
#include "platform/state.h"

struct Font {};

FontPtr LoadTextFont(const std::string&, int, int) { return nullptr; }
void SetTextFont(const FontPtr& font) { CurrentDrawState().font = font; }
void DrawTextAt(const std::string&, float, float) {}
int TextPixelWidth(const std::string&) { return 0; }
int TextPixelHeight() { return 0; }
