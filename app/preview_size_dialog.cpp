/*
 * Runs the preview-size dialog as its own frame loop over a freshly loaded background. Each pass
 * reads input, draws a darkened square of the chosen edge centred at (400, 240) with its pixel
 * count, then handles the slider, cancel, help and apply. Only apply stores the edge in PreviewW
 * and PreviewH, moves the preview square, rebuilds its mouse region and sets PlanesResult to -1,
 * so the next OpenFilter rebuilds the planes. Cancel and apply both rebuild the dialog background
 * from the loaded picture and flush the input before returning.
 */
#include "app/preview_size_dialog.h"

#include <string>

#include "app/shared.h"
#include "app/state.h"
#include "codec/picture_files.h"
#include "controls/still_frames.h"
#include "filters/help.h"
#include "platform/platform.h"

const HelpPage& PreviewSizeHelp() {
  // Built once, on the first call, and kept for every later help request.
  static const HelpPage page = MakeHelpPage(
      {{412, 0, -1, 1}, {430, 320, -1, 1}, {620, 3, -1, 1}, {460, 313, 1, 1}},
      {HelpBlock(241, 332, {"Wenn Sie 'Enter' oder auf diesen", "Schalter klicken, wird die Vor-",
                            "schau in den Filter-Untermenus", "in der oben angezeigten Groesse",
                            "berechnet und angezeigt.", ""}),
       HelpBlock(474, 325, {"Wenn Sie 'Escape' oder auf", "diesen Schalter klicken, wird",
                            "dieser Dialog verlassen und", "Sie kommen wieder in das",
                            "Hauptmenu, ohne die Groesse", "der Filter-Vorschau zu aendern."}),
       HelpBlock(225, 12, {"Hier wird die Groesse der", "Bildfilter-Vorschau ange-",
                           "deutet. Mehr Groesse be-", "deutet mitunter erheblich",
                           "groesseren Rechenaufwand."}),
       HelpBlock(434, 15, {"Mit diesem Regler koennen Sie", "die Groesse der Bildfilter-",
                           "Vorschau aendern. Bedenken", "Sie den Rechenaufwand und",
                           "testen Sie die fuer Ihren", "Computer beste Einstellung."})});
  return page;
}

// A value of 0 gives 100, 0.5 gives 200, and 1 gives 300.
int PreviewSizeForSlider(float value) { return TruncToInt(100.0 + 200.0 * double(value)); }

void PreviewSizeDialog() {
  PixmapPtr background = LoadPixmap("images/Background_New.png");
  DialogBackground = LoadDrawImage(background);
  TVerticalSlider& slider = FilterSliders[3];
  // This is the inverse of PreviewSizeForSlider, so the knob starts at the current size: PreviewH
  // 200 puts it at 0.5.
  slider.setValue(float((PreviewH - 100) / 200.0));
  // Working copies, written back only on apply, so cancel leaves the preview untouched.
  int left = PreviewLeft, top = PreviewTop, size = PreviewW, sizeH = PreviewH;

  for (;;) {
    Action.update();  // before the drawing, which a frame with nothing to change leaves out
    StillFrames.Begin(uint64_t(size), false);
    DrawImageFrame(DialogBackground, 0, 0, 0);
    SetColor(0, 0, 0);
    SetAlpha(0.25f);
    DrawRect(float(left), float(top), float(size), float(sizeH));
    SetAlpha(1.0f);
    SetColor(255, 255, 255);
    const std::string digits = std::to_string(size * sizeH);
    // The digits end at x = 400 because their width is subtracted; " Pixel" follows to the right.
    DrawTextAt(digits + " Pixel", float(400 - TextPixelWidth(digits)), 230);

    if (slider.show()) {
      size = PreviewSizeForSlider(slider.Value);
      sizeH = size;
      // Size 200 gives left 300 and top 140. The square stays square because sizeH follows size.
      left = 400 - size / 2;
      top = 240 - size / 2;
    }
    if (CancelButton.show() || Action.Escape == 1) {
      // Each path out of a pass closes the frame that Begin opened, including the returns and the
      // help mode.
      StillFrames.Drawn();
      DialogBackground = MakeDialogBackground(background);
      Action.flush(-99999, -99999);
      return;
    }
    if (HelpButton.show()) {
      StillFrames.Drawn();
      RunHelpMode(PreviewSizeHelp());
    }
    if (ApplyButton.show() || Action.Enter == 1) {
      StillFrames.Drawn();
      PreviewW = size;
      PreviewH = sizeH;
      PreviewLeft = left;
      PreviewTop = top;
      DialogBackground = MakeDialogBackground(background);
      PreviewInteraction = TRectMouseInteraction::build(PreviewLeft, PreviewTop, PreviewW, PreviewH);
      // With PlanesResult -1, it cannot equal CurrentResult in OpenFilter, so the planes are built
      // again for the new size.
      PlanesResult = -1;
      Action.flush(-99999, -99999);
      return;
    }
    StillFrames.Drawn();
    Flip(-1);
    if (Action.Close) EndProgram();
  }
}
