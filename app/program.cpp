#include "app/program.h"

#include <bit>
#include <cstdint>

#include "app/history.h"
#include "app/menu.h"
#include "app/shared.h"
#include "app/state.h"
#include "app/view.h"
#include "codec/picture_files.h"
#include "controls/still_frames.h"
#include "document/document.h"
#include "filters/filters.h"
#include "filters/preview.h"
#include "platform/large_buffers.h"
#include "platform/platform.h"

namespace {

const char* const kNoPictureMessage =
    "Du hast kein (gueltiges) Bild ausgewaehlt.\nAlso wird das Programm beendet.";

bool IsRegularFile(const std::string& path) { return FileKind(AbsolutePath(path)) == 1; }

}  // namespace

std::string ChooseStartupPicture() {
  const std::vector<std::string> args = ProgramArgs();
  if (!args.empty() && IsRegularFile(args[0])) return args[0];
  if (IsRegularFile("Vorlage.jpg")) return "Vorlage.jpg";
  const std::string chosen = RequestFile("Bild laden:", kLoadPictureFilter, false, "");
  if (!chosen.empty() && IsRegularFile(chosen)) return chosen;
  return "";
}

void StartLumora(const PixmapPtr& picture, PictureMetadata metadata) {
  ReturnLargeBuffersWhenFreed();
  OpenGraphicsWindow(kCanvasW, kCanvasH, 0, 60, 0);
  SetBlend(kBlendAlpha);
  CreateSharedObjects();
  AddPicture(picture, std::move(metadata));
}

void OpenFilter(int k) {
  if (CurrentResult < 0) {
    Notify("Derzeit ist kein Bild geladen,\ndas bearbeitet werden kann.");
    return;
  }
  FilterDock.StopAnimation();
  if (PlanesResult != CurrentResult) BuildPlanes();
  PlanesResult = CurrentResult;
  FitPreview();
  FlushKeyboard();
  ResultDock.StopAnimation();
  if (const FilterDialogFunction dialog = FilterDialogForCell(k)) AddAppliedResult(dialog());
  PlanesResult = CurrentResult;
  FlushKeyboard();
  Action.Escape = 0;
}

namespace {

// What the main screen shows besides the input and the docks' fades.
uint64_t MainScreenState() {
  uint64_t key = 0;
  key = MixState(key, uint64_t(uint32_t(ViewX)) << 32 | uint32_t(ViewY));
  key = MixState(key, std::bit_cast<uint32_t>(ViewZoom));
  key = MixState(key, reinterpret_cast<uintptr_t>(CurrentImage.get()));
  key = MixState(key, uint64_t(uint32_t(CurrentResult)) << 32 | uint32_t(LastResult));
  for (const ImagePtr& thumb : ResultDock.Image)
    key = MixState(key, reinterpret_cast<uintptr_t>(thumb.get()));
  return key;
}

}  // namespace

void MainLoopPass() {
  Action.update();
  const bool fading = !ResultDock.Resting() || !FilterDock.Resting() || !MenuDock.Resting();
  StillFrames.Begin(MainScreenState(), fading);
  Cls();
  DrawMainView();
  SetDrawScale(1, 1);
  DrawImageFrame(MainBackground, 0, 0, 0);

  // A pass in which the user chose something ends there: what the choice left on the canvas
  // (a repainted view over the docks, a dialog's last frame) is never shown, and the next pass
  // draws the whole main screen anew.
  const int r = ResultDock.show(790, 300);
  if (r >= 0 && r <= LastResult) {
    StillFrames.Drawn();
    SelectResult(r);
    return;
  }

  const int k = FilterDock.show(14, 270);
  SetDrawScale(1, 1);
  if (k >= 0) {
    StillFrames.Drawn();
    OpenFilter(k);
    return;
  }

  const int m = MenuDock.show(400, 588);
  SetAlpha(1.0f);
  StillFrames.Drawn();
  if (m >= 0) {
    RunMenuCommand(m);
    Action.flush(-99999, -99999);
    return;
  }

  Flip(-1);
  // A result new on screen is packed from now on, while the user looks at it.
  ResultPixmaps.StartPacking();

  ViewInteraction.update();
  HandleViewInteraction(ViewInteraction, Action.changed_Z);

  if (Action.Escape) {
    if (Confirm("Wirklich beenden?")) EndProgram();
    // The snapshot is reset along with the platform's wheel sum: a wheel memo left behind would
    // make the next update see every notch since the last flush turned back, and zoom the view.
    Action.flush(-99999, -99999);
  }
  if (Action.Close) EndProgram();

  // A file dropped on the main screen loads as the load command loads a chosen one.
  const std::string dropped = DroppedFile();
  if (!dropped.empty()) {
    RememberFileFolder(dropped);
    LoadPicture(dropped);
    Action.flush(-99999, -99999);
  }
}

void RunLumora() {
  SetAppTitle("Lumora 1.2");
  const std::string picture = ChooseStartupPicture();
  if (picture.empty()) {
    Notify(kNoPictureMessage);
    EndProgram();
  }
  RememberFileFolder(picture);
  // Read before the window opens, so an unreadable picture ends the program as orderly as none.
  // Only the history may hold the picture: once it leaves the eight slots, its memory goes back.
  PictureMetadata metadata;
  PixmapPtr pixmap = LoadPixmapFromFile(picture, &metadata);
  if (!pixmap) {
    Notify(UnreadablePictureMessage(picture) + "\nAlso wird das Programm beendet.");
    EndProgram();
  }
  StartLumora(pixmap, std::move(metadata));
  pixmap.reset();
  for (;;) MainLoopPass();
}
