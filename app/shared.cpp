/*
 * Holds the main screen's globals and builds every shared object in one pass after the window
 * opens. Files that fail to load go to RequireImage or StopForMissingFile with their name.
 * CreateSharedObjects also reads the settings, sizes the preview square from them and empties the
 * history. ResetProgramState releases the images, font, timer and docks and returns Action,
 * StillFrames and the view region to their defaults.
 */
#include "app/shared.h"

#include "controls/still_frames.h"

#include "app/settings.h"
#include "app/state.h"
#include "codec/picture_files.h"
#include "controls/build_error.h"
#include "platform/platform.h"

PixmapPtr ThumbFramePixmap;
TMacDockImitat_Vertikal_Right ResultDock;
TMacDockImitat_Vertikal_Left FilterDock;
TMacDockImitat_Horizontal MenuDock;
ImagePtr MainBackground;
FontPtr AppFont;
TRectMouseInteraction ViewInteraction;

namespace {

ImagePtr ResourceImage(const std::string& name) {
  return RequireImage(LoadDrawImage(name), "Lumora", name);
}

PixmapPtr ResourcePixmap(const std::string& name) {
  PixmapPtr pixmap = LoadPixmap(name);
  if (!pixmap) StopForMissingFile("Lumora", name);
  return pixmap;
}

}  // namespace

void CreateSharedObjects() {
  Action = TAction();
  TickTimer = CreateTickTimer(60.0f);
  ThumbFramePixmap = ResourcePixmap("images/ImageFrame.png");
  ResultDock = TMacDockImitat_Vertikal_Right::build(400, "images/ImageFrame.png");
  FilterDock = TMacDockImitat_Vertikal_Left::build(468, 13, "images/FilterDock.png", 138, 48);
  MenuDock = TMacDockImitat_Horizontal::build(320, 6, "images/MainMenuSymbols.png", 80, 80,
                                              "images/MainMenuTitles.png");
  MainBackground = ResourceImage("images/Background_with_hole_New.png");

  FilterSliders[0] = TVerticalSlider::build(52, 95, "images/VerticalSliderBar_Blue.png",
                                            "images/VerticalSliderButton_Blue.png", 0.5f, 0.01f);
  const int sliderX[] = {117, 182, 580, 645, 710};
  // Sliders 1 to 5 are clones of slider 0 at x = 117, 182, 580, 645 and 710, all at y 95. The
  // offset i - 1 is used because slot 0 is the original.
  for (int i = 1; i < 6; ++i) FilterSliders[size_t(i)] = FilterSliders[0].clone(sliderX[i - 1], 95, 0.5f, 0.01f);

  HelpButton = TOvalButton::build(273, 460, "images/Roundbutton-1.png", 0.5f, 0.5f);
  ApplyButton = TOvalButton::build(363, 460, "images/Roundbutton-2.png", 0.5f, 0.5f);
  CancelButton = TOvalButton::build(453, 460, "images/Roundbutton-3.png", 0.5f, 0.5f);
  ProgressFrameImage = ResourceImage("images/ProgressBar.png");
  ProgressStripeImage = ResourceImage("images/ProgressStripe.png");
  BubbleImage = ResourceImage("images/SpeakBubble-4.png");
  AppFont = LoadTextFont("images/fontin.ttf", 12, 4);
  if (!AppFont) StopForMissingFile("Lumora", "images/fontin.ttf");
  SetTextFont(AppFont);

  // The path is set first, because both ReadSettings and the writer registered for exit use it.
  SettingsPath = DefaultSettingsPath();
  // At exit, whatever PreviewW holds then is written, whether it was read from the file or left at
  // its start value.
  RegisterAtExit(WriteSettings);
  ReadSettings();
  // This runs after ReadSettings, so the square follows the stored size. The preview region built
  // below takes its bounds from the result.
  UpdatePreviewSquare();
  DialogBackground = MakeDialogBackground(ResourcePixmap("images/Background_New.png"));
  PreviewInteraction = TRectMouseInteraction::build(PreviewLeft, PreviewTop, PreviewW, PreviewH);

  ResultPixmaps = {};
  // Both at -1 means an empty history: the first AdvanceHistory moves LastResult to 0 and makes
  // that slot current.
  LastResult = CurrentResult = -1;
  PlanesResult = 0;
  ViewZoom = 1.0f;
  ViewX = ViewY = 0;
  ViewInteraction = TRectMouseInteraction::build(160, 24, 480, 480);
}

void ResetProgramState() {
  ResetProgramData();
  Action = TAction();
  StillFrames = TStillFrames();
  TickTimer.reset();
  ThumbFramePixmap.reset();
  ResultDock = {};
  FilterDock = {};
  MenuDock = {};
  MainBackground.reset();
  ResetFrameWidgets();
  ProgressFrameImage.reset();
  ProgressStripeImage.reset();
  AppFont.reset();
  ViewInteraction = {};
}
