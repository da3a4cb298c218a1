// The texture dialog: the texture in the option bar (16 built in, the 17th loads a file), its
// shift on sliders 1 and 2 (or Ctrl+drag), its zoom on slider 3, its strength on slider 4 (or
// Ctrl+wheel). The option chosen in the bar is acted on after the apply check, so a file
// requester never opens in a frame that applies.
#include <algorithm>
#include <string>

#include "codec/picture_files.h"
#include "controls/action.h"
#include "controls/build_error.h"
#include "controls/radio_group.h"
#include "document/document.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/frame.h"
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

class TextureDialog : public DeclaredDialog {
 public:
  TextureDialog() : DeclaredDialog(TextureDeclaration()) {}

  void Entry() override {
    StartDeclared();
    textureIndex_ = RandomInt(1, 16);
    choice_ = TRectRadioButtonHorizontalGroup::build(26, 14, "images/TexturChoice.png",
                                                     "images/TexturChoiceAuswahl.png", 17, 44, 56,
                                                     textureIndex_, 0.5f);
    texels_ = BuiltInTexture(textureIndex_);
    UseBuiltIn(textureIndex_);
  }

  bool Controls() override {
    const bool changed = ShowDeclaredSliders();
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
      UseBuiltIn(h);
      return true;
    }
    const std::string path = RequestFile("Textur laden ...", "Bilddateien:jpg,png,bmp;", false, "");
    if (!path.empty()) {
      const PixmapPtr p = LoadPixmapFromFile(path);
      if (p) {
        texels_ = TexelsOf(*p);
        values_.erase("texture");
        values_.texts["file"] = path;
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

  AppliedResult Apply() override {
    // Each pixel reads the planes only at its own place: the new planes may go over them.
    return AddFilterResult(MakeTexturedPixels(texels_, Params(), CurrentPlanesView(), MaxX, MaxY), ReplacedPlanes::kColour,
                    0, PlanesUse::kOverwrite);
  }

  bool HasCtrlDrag() const override { return true; }
  void CtrlDrag() override {
    FilterSliders[1].setValue(float(1.0 - 1.0 * (Action.X - PreviewLeft) / PreviewW));
    FilterSliders[2].setValue(float(1.0 - 1.0 * (Action.Y - PreviewTop) / PreviewH));
    FollowSlider("shiftx");
    FollowSlider("shifty");
  }
  bool HasCtrlWheel() const override { return true; }
  void CtrlWheel() override {
    FilterSliders[4].setValue(
        float(std::max(0.0, std::min(1.0, FilterSliders[4].Value + 0.05 * Action.changed_Z))));
    FollowSlider("strength");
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

 private:
  void UseBuiltIn(int n) {
    values_["texture"] = n;
    values_.texts.erase("file");
  }
  TextureParams Params() const { return TextureParamsOf(values_); }

  TRectRadioButtonHorizontalGroup choice_;
  int textureIndex_ = 1;  // the option whose texture is in use
  TextureTexels texels_;
  bool pixmapEmpty_ = false;  // the last file could not be loaded
  int chosen_ = 0;  // the option chosen in this frame's bar, acted on after the apply check
};

}  // namespace

std::unique_ptr<FilterDialog> NewTextureDialog() { return std::make_unique<TextureDialog>(); }

std::optional<AppliedResult> TextureFilter() { return RunFilterDialog(*NewTextureDialog()); }
