#include "app/history.h"

#include "app/shared.h"
#include "app/state.h"
#include "app/view.h"
#include "codec/picture_files.h"
#include "controls/progress.h"
#include "document/planes.h"
#include "document/recipe.h"
#include "filters/render.h"
#include "platform/blend.h"
#include "platform/platform.h"

namespace {

ImagePtr BareThumbFrame() {
  ImagePtr frame = LoadDrawImage(ThumbFramePixmap);
  CentreImageHandle(frame);
  return frame;
}

void ClearViewSquare() {
  SetDrawScale(1, 1);
  SetColor(0, 0, 0);
  DrawRect(kViewLeft, kViewTop, kViewSize, kViewSize);
  SetColor(255, 255, 255);
}

void ShowCurrentResult() {
  CurrentImage = ResultPixmaps.DrawImage(size_t(CurrentResult));
  CurrentImageW = ImageW(CurrentImage);
  CurrentImageH = ImageH(CurrentImage);
  FitView();
}

// The shown result is let go before another one is unpacked, which may then take over its
// memory; when that one cannot be unpacked, the shown one comes back.
void ShowAgainAfterNoRoom() {
  if (ResultPixmaps.Hold(CurrentResult)) CurrentImage = ResultPixmaps.DrawImage(size_t(CurrentResult));
}

void DrawViewAndBackground() {
  DrawMainView();
  SetDrawScale(1, 1);
  DrawImageFrame(MainBackground, 0, 0, 0);
}

}  // namespace

namespace {
// Why the last picture could not be read, for the user: one line.
std::string UnreadableCause() {
  switch (LastPictureFault()) {
    case PictureFault::kMissing:
      return "Grund: Die Datei ist nicht (mehr) vorhanden.";
    case PictureFault::kDenied:
      return "Grund: Sie haben keine Berechtigung, die Datei zu lesen.";
    case PictureFault::kNoFile:
      return "Grund: Das ist ein Ordner oder keine gewoehnliche Datei.";
    case PictureFault::kTooLarge:
      return "Grund: Das Bild ist zu gross (hoechstens 30000 Pixel je Seite, 80 Megapixel).";
    case PictureFault::kDamaged:
      return "Grund: Die Bilddatei ist beschaedigt oder unvollstaendig.";
    case PictureFault::kNoPicture:
      return "Grund: Die Datei ist kein Bild in einem Format, das Lumora lesen kann.";
    case PictureFault::kOther:
      return "Grund: Beim Lesen der Datei trat ein Fehler auf.";
    case PictureFault::kNone:
      break;
  }
  return "";
}
}  // namespace

std::string NoRoomToShowMessage(int r) {
  return "Ergebnis " + std::to_string(r + 1) +
         " kann nicht gezeigt werden: fuer sein Bild ist nicht genug Speicher frei.\n"
         "Schliessen Sie andere Programme oder entfernen Sie Ergebnisse und waehlen Sie es dann noch einmal.";
}

std::string NoRoomToRemoveMessage() {
  return "Das Ergebnis wurde nicht entfernt: fuer das Bild, das danach gezeigt wuerde,\n"
         "ist nicht genug Speicher frei. Schliessen Sie andere Programme und versuchen Sie es noch einmal.";
}

std::string UnreadablePictureMessage(const std::string& path) {
  const std::string cause = UnreadableCause();
  return "Die Datei \"" + path + "\"\nkonnte nicht als Bild gelesen werden." + (cause.empty() ? "" : "\n" + cause);
}

void AdvanceHistory() {
  if (LastResult < kHistorySlots - 1) {
    LastResult = LastResult + 1;
  } else {
    for (int i = 0; i < kHistorySlots - 1; ++i) {
      ResultPixmaps.Copy(size_t(i), size_t(i + 1));
      ResultRecipes[size_t(i)] = std::move(ResultRecipes[size_t(i + 1)]);
      ResultDock.Image[size_t(i)] = ResultDock.Image[size_t(i + 1)];
    }
    LastResult = kHistorySlots - 1;
  }
  CurrentResult = LastResult;
}

void AddResult(const PixmapPtr& picture, std::shared_ptr<const PictureMetadata> metadata) {
  AdvanceHistory();
  ResultPixmaps.Put(size_t(CurrentResult), picture);
  // The picture on screen until now lets go of its pixels here, so that the next filter can
  // write into their memory.
  ResultPixmaps.LetGo(CurrentImage);
  ResultPixmaps.Hold(CurrentResult);
  // A picture starts a chain; the filter dialog that made a result extends its source's chain.
  ResultRecipes[size_t(CurrentResult)] = {PixmapW(picture), PixmapH(picture), {}, true, std::move(metadata)};
  ShowCurrentResult();
  MakeThumbnail();
}

void AddAppliedResult(std::optional<AppliedResult> applied) {
  if (!applied) return;
  AddResult(applied->output.pixmap);
  ResultRecipes[size_t(CurrentResult)] = std::move(applied->recipe);
  InstallAppliedPlanes(*applied);
}

void MakeThumbnail() {
  const PixmapPtr& picture = ResultPixmaps[size_t(CurrentResult)];
  // 0.2666667 is a float constant slightly above 128/480, so a picture larger than the view
  // always gets a longer side of exactly 128.
  const double scale = double(ViewZoom) * double(0.2666667f);
  const int w = TruncToInt(scale * CurrentImageW), h = TruncToInt(scale * CurrentImageH);
  PixmapPtr frame = CopyPixmap(ThumbFramePixmap);
  if (w >= 1 && h >= 1) {
    PixmapPtr thumb = ScalePixmap(picture, w, h);
    const int x = TruncToInt(69.0f - 0.5f * float(w)), y = TruncToInt(69.0f - 0.5f * float(h));
    BlendPixmap(frame, thumb, x, y, 1.0f);
  }
  ImagePtr image = LoadDrawImage(frame);
  CentreImageHandle(image);
  ResultDock.Image[size_t(CurrentResult)] = image;
}

namespace {

// The rest of AddPicture once the file is read: `picture` (if any) becomes the newest, current
// result; then the planes of the current result are built.
void AddLoadedPicture(const PixmapPtr& picture, PictureMetadata metadata, ProgressDisplay& progress) {
  if (picture)
    AddResult(picture, metadata.empty() ? nullptr : std::make_shared<const PictureMetadata>(std::move(metadata)));
  if (CurrentResult >= 0) {
    const PixmapPtr& pixmap = ResultPixmaps[size_t(CurrentResult)];
    const int maxX = PixmapW(pixmap) - 1;
    InstallPlanes(PlanesFromPixmap(pixmap, [&](int x) { progress.Show(ProgressStep(x - 1, maxX)); }));
    progress.Show(20, true);
  }
  Cls();
}

ProgressDisplay StartPlanesProgress() {
  SetDrawScale(1, 1);
  ProgressDisplay progress(285, 277, 282);
  progress.Show(1, true);
  return progress;
}

}  // namespace

bool AddPicture(const std::string& path) {
  ProgressDisplay progress = StartPlanesProgress();
  PixmapPtr picture;
  PictureMetadata metadata;
  if (!path.empty()) {
    picture = LoadPixmapFromFile(path, &metadata);
    if (!picture) {
      Cls();
      return false;
    }
  }
  AddLoadedPicture(picture, std::move(metadata), progress);
  return true;
}

void AddPicture(const PixmapPtr& picture, PictureMetadata metadata) {
  ProgressDisplay progress = StartPlanesProgress();
  AddLoadedPicture(picture, std::move(metadata), progress);
}

void BuildPlanes() { AddPicture(""); }

void SelectResult(int r) {
  ResultPixmaps.LetGo(CurrentImage);
  if (!ResultPixmaps.Hold(r)) {
    ShowAgainAfterNoRoom();
    Notify(NoRoomToShowMessage(r));
    return;
  }
  ClearViewSquare();
  CurrentResult = r;
  ShowCurrentResult();
  DrawViewAndBackground();
}

void RemoveCurrentResult() {
  // The result that becomes current is unpacked first: without room for it, nothing is removed.
  // The removed one is not packed on its way out.
  const int next = CurrentResult < LastResult ? CurrentResult + 1 : CurrentResult - 1;
  ResultPixmaps.LetGo(CurrentImage);
  if (next >= 0 && !ResultPixmaps.HoldAlso(next)) {
    ShowAgainAfterNoRoom();
    Notify(NoRoomToRemoveMessage());
    return;
  }
  const int n = std::min(CurrentResult, LastResult - 1);
  for (int i = CurrentResult; i < LastResult; ++i) {
    ResultPixmaps.Copy(size_t(i), size_t(i + 1));
    ResultRecipes[size_t(i)] = std::move(ResultRecipes[size_t(i + 1)]);
    ResultDock.Image[size_t(i)] = ResultDock.Image[size_t(i + 1)];
  }
  ResultPixmaps.Clear(size_t(LastResult));
  ResultRecipes[size_t(LastResult)] = {};
  ResultDock.Image[size_t(LastResult)] = BareThumbFrame();
  LastResult = LastResult - 1;
  CurrentResult = n;
  ResultPixmaps.Hold(CurrentResult);
  PlanesResult = -1;
  ClearViewSquare();
  if (CurrentResult >= 0) {
    ShowCurrentResult();
  } else {
    CurrentImage.reset();
  }
  DrawViewAndBackground();
}
