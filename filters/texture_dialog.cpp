// The texture dialog: the texture in the option bar (16 built in, the 17th loads a file), its
// shift on sliders 1 and 2 (or Ctrl+drag), its zoom on slider 3, its strength on slider 4 (or
// Ctrl+wheel). The option chosen in the bar is acted on after the apply check, so a file
// requester never opens in a frame that applies.
#include <algorithm>
#include <string>

#include "app/shared.h"
#include "app/state.h"
#include "controls/build_error.h"
#include "controls/radio_group.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/recipe_text.h"
#include "filters/texture.h"

namespace {

constexpr int kFileOption = 17;

std::string BuiltInTextureName(int n) { return "PSP-Textures/Nr." + std::to_string(n) + ".png"; }

// A built-in texture is part of the program: without it the program stops.
TextureTexels BuiltInTexture(int n) {
  const PixmapPtr p = LoadPixmap(BuiltInTextureName(n));
  if (!p) StopForMissingFile("TextureFilter", BuiltInTextureName(n));
  return TexelsOf(*p);
}

class TextureDialog : public FilterDialog {
 public:
  void Entry() override {
    FilterSliders[1].setValue(0.5f);
    FilterSliders[2].setValue(0.5f);
    FilterSliders[3].setValue(0.4726842f);
    FilterSliders[4].setValue(0.5f);
    zoom_ = TextureZoomOf(FilterSliders[3].Value);
    textureIndex_ = RandomInt(1, 16);
    choice_ = TRectRadioButtonHorizontalGroup::build(26, 14, "images/TexturChoice.png",
                                                     "images/TexturChoiceAuswahl.png", 17, 44, 56,
                                                     textureIndex_, 0.5f);
    texels_ = BuiltInTexture(textureIndex_);
    builtIn_ = textureIndex_;
    path_.clear();
  }

  bool Controls() override {
    bool changed = false;
    for (int i : {1, 2, 3, 4})
      if (FilterSliders[size_t(i)].show()) {
        if (i == 3) zoom_ = TextureZoomOf(FilterSliders[3].Value);
        changed = true;
      }
    chosen_ = choice_.show();
    return changed;
  }

  bool LateControls() override {
    const int h = chosen_;
    chosen_ = 0;
    if (h == 0) return false;
    if (h < kFileOption) {
      texels_ = BuiltInTexture(choice_.selectedIndex);
      pixmapEmpty_ = false;
      textureIndex_ = h;
      builtIn_ = h;
      path_.clear();
      return true;
    }
    const std::string path = RequestFile("Textur laden ...", "Bilddateien:jpg,png,bmp;", false, "");
    if (!path.empty()) {
      const PixmapPtr p = LoadPixmapFromFile(path);
      if (p) {
        texels_ = TexelsOf(*p);
        path_ = path;
      } else {
        Notify("Die Textur bzw. die Datei:\n\"" + path + "\"\nkonnte nicht geladen werden!");
      }
      pixmapEmpty_ = !p;
    }
    // A cancelled requester keeps the texture in use (and option 17 marked) unless the last
    // load failed; a failed load puts the bar back on the texture still in use.
    if (pixmapEmpty_)
      choice_.setSelected(uint8_t(textureIndex_));
    else
      textureIndex_ = kFileOption;
    return true;
  }

  void PlotPreview() override { PlotTexturePreview(texels_, Params(), CurrentPlanesView()); }

  void Apply() override {
    // Each pixel reads the planes only at its own place: the new planes may go over them.
    AddFilterResult(MakeTexturedPixels(texels_, Params(), CurrentPlanesView(), MaxX, MaxY), ReplacedPlanes::kColour,
                    0, PlanesUse::kOverwrite);
  }

  bool HasCtrlDrag() const override { return true; }
  void CtrlDrag() override {
    FilterSliders[1].setValue(float(1.0 - 1.0 * (Action.X - PreviewLeft) / PreviewW));
    FilterSliders[2].setValue(float(1.0 - 1.0 * (Action.Y - PreviewTop) / PreviewH));
  }
  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override {
    FilterSliders[4].setValue(
        float(std::max(0.0, std::min(1.0, FilterSliders[4].Value + 0.05 * Action.changed_Z))));
  }

  const HelpPage& Help() const override {
    static const HelpPage page = MakeHelpPage(
        {{205, 200, -1, -1}, {205, 450, -1, -1}, {420, 3, -1, 1}, kApplyBubble, {631, 3, -1, 1},
         kCancelBubble, {624, 118, 1, 1}},
        {HelpBlock(15, 100, {"In der oberen Optionenleiste", "kann eine der integrierten",
                             "Texturen ausgewaehlt werden.", "Mit der letzten Option ganz",
                             "rechts kann man eine externe", "Bilddatei als Textur laden."}),
         HelpBlock(15, 350, {"Mit diesen beiden Reglern wird", "die Textur verschoben.",
                             "Alternativ kann sie auch direkt", "in der Vorschau mit der Maus",
                             "und gehaltener Control-Taste", "verschoben werden"}),
         ApplyHelpBlock(), CancelHelpBlock(),
         HelpBlock(235, 15, {"Dies ist eine Vorschau des", "texturierten Bildes.",
                             "Die Vorschau kann mit der", "Maus verschoben und mit dem",
                             "Mausrad gezoomt werden."}),
         HelpBlock(444, 20, {"Dieser Regler bestimmt den", "Zoom der Textur bzw. das",
                             "Groessenverhaeltnis der", "Textur zum Originalbild."}),
         HelpBlock(639, 130, {"Dieser Regler bestimmt, wie", "stark die Textur hervortritt.",
                              "Alternativ wird diese Textur-", "deutlichkeit direkt in der",
                              "Vorschau mit Mausrad und", "Control-Taste veraendert."})});
    return page;
  }

  std::string RecipeStep() const override {
    const TextureParams p = Params();
    std::string step = "texture ";
    step += path_.empty() ? "texture=" + std::to_string(builtIn_) : "file=" + path_;
    return step + " shiftx=" + RecipeFloat(p.shiftX) + " shifty=" + RecipeFloat(p.shiftY) +
           " zoom=" + RecipeFloat(p.zoom) + " strength=" + RecipeFloat(p.strength);
  }

 private:
  TextureParams Params() const {
    return {FilterSliders[1].Value, FilterSliders[2].Value, zoom_, FilterSliders[4].Value};
  }

  TRectRadioButtonHorizontalGroup choice_;
  int textureIndex_ = 1;  // the option whose texture is in use
  TextureTexels texels_;
  int builtIn_ = 1;           // the built-in texture in use, unless path_ names a file
  bool pixmapEmpty_ = false;  // the last file could not be loaded
  std::string path_;          // the external texture in use, if any
  float zoom_ = 1.0f;
  int chosen_ = 0;  // the option chosen in this frame's bar, acted on after the apply check
};

}  // namespace

std::unique_ptr<FilterDialog> NewTextureDialog() { return std::make_unique<TextureDialog>(); }

void TextureFilter() { RunFilterDialog(*NewTextureDialog()); }
