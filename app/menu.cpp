#include "app/menu.h"

#include <algorithm>
#include <cctype>

#include "app/history.h"
#include "app/preview_size_dialog.h"
#include "app/shared.h"
#include "app/state.h"
#include "codec/picture_files.h"
#include "document/recipe.h"
#include "platform/platform.h"

const char* const kInfoText =
    "Lumora 2009\n"
    "Aus der linken Auswahl kann ein Bildfilter\n"
    "ausgewaehlt werden. Auf der rechten Seite\n"
    "sind entsprechende Ergebnisse aufgelistet.\n"
    "Ansonsten erhalten Sie zu jedem Untermenu\n"
    "eine spezielle Hilfe, wenn Sie auf den\n"
    "Knopf mit dem Fragezeichen klicken.\n"
    "\n"
    "Lumora 1.2 - Programm, Bilder und Texturen:\n"
    "die Lumora-Entwickler. Alle Rechte vorbehalten.\n"
    "\n"
    "Schrift: DejaVu Sans Condensed (DejaVu-Projekt),\n"
    "nach Bitstream Vera (c) 2003 Bitstream, Inc.\n"
    "Freie Lizenz: Die Schrift darf verwendet, kopiert,\n"
    "veraendert und weitergegeben werden; verkauft werden\n"
    "darf sie allein nicht. Siehe die Lizenz des DejaVu-Projekts.";

namespace {
// The last n characters of a path (the whole path if it is shorter), in lower case.
std::string Ending(const std::string& path, size_t n) {
  std::string ext = path.size() > n ? path.substr(path.size() - n) : path;
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}
}  // namespace

// ".jpeg" is the JPEG ending too: the name a user gives for a JPEG is kept, never extended to
// "x.jpeg.png".
SaveTarget SaveTargetFor(const std::string& chosenPath) {
  const std::string ext = Ending(chosenPath, 4);
  if (ext == ".png") return {chosenPath, false};
  if (ext == ".jpg" || Ending(chosenPath, 5) == ".jpeg") return {chosenPath, true};
  return {chosenPath + ".png", false};
}

void LoadPictureCommand() {
  LoadPicture(RequestFile("Neues Bild laden:", kLoadPictureFilter, false, ""));
}

void LoadPicture(const std::string& path) {
  SetDrawScale(1, 1);
  if (path.empty() && CurrentResult < 0) return;  // nothing chosen and no planes to rebuild
  if (!AddPicture(path)) {
    Notify(UnreadablePictureMessage(path) +
           "\nBitte waehlen Sie ein Bild im Format JPEG, PNG, BMP, WebP,\nTIFF, HEIC oder AVIF; die bisherigen Ergebnisse bleiben erhalten.");
    return;
  }
  PlanesResult = CurrentResult;
}

void RemoveResultCommand() {
  if (CurrentResult < 0) {
    Notify("Sie haben derzeit kein Bild geladen,\ndas entfernt werden kann.");
    return;
  }
  RemoveCurrentResult();
}

void SaveResultCommand() {
  if (CurrentResult < 0) {
    Notify("Sie haben derzeit kein Bild geladen,\ndas gespeichert werden kann.");
    return;
  }
  const std::string chosen = RequestFile("Aktuelles Bild speichern:", "Bilder:jpg,png", true, "");
  if (chosen.empty()) return;
  const SaveTarget target = SaveTargetFor(chosen);
  // The result's own pixels: the drawable image of a picture without alpha shows its black
  // transparent, which must not reach the file.
  const PixmapPtr& pixels = ResultPixmaps[size_t(CurrentResult)];
  // The chain that made the result goes along, so lumora-batch can repeat it on other pictures.
  // So do the profile and camera data of the photo it was made from.
  const ResultRecipe& made = ResultRecipes[size_t(CurrentResult)];
  const std::string recipe = RecipeText(made);
  const PictureMetadata* metadata = made.metadata.get();
  const bool saved = target.jpeg ? SavePixmapAsJPEG(pixels, target.path, 75, recipe, metadata)
                                 : SavePixmapAsPNG(pixels, target.path, 5, recipe, metadata);
  if (!saved)
    Notify("Fehler:\nDas Bild konnte nicht als\n\"" + target.path + "\"\ngespeichert werden!");
}

void InfoCommand() { Notify(kInfoText); }

void QuitCommand() {
  if (Confirm("Wirklich beenden?")) EndProgram();
}

void RunMenuCommand(int command) {
  switch (command) {
    case kMenuLoad: LoadPictureCommand(); break;
    case kMenuRemove: RemoveResultCommand(); break;
    case kMenuSave: SaveResultCommand(); break;
    case kMenuInfo: InfoCommand(); break;
    case kMenuPreviewSize:
      SetDrawScale(1, 1);
      MenuDock.StopAnimation();
      PreviewSizeDialog();
      break;
    case kMenuQuit: QuitCommand(); break;
    default: break;
  }
}
