// The help pages' texts as the program's font sets them: every line inside its bubble, and the
// misspellings once found in them gone.
#include <algorithm>

#include "app/history.h"
#include "app/preview_size_dialog.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/help.h"
#include "filters/preview.h"
#include "tests/screen/screen_fixture.h"

namespace {

struct NamedPage {
  std::string name;
  HelpPage page;
};

class HelpPages : public ScreenTest {
 protected:
  // The pages of every dialog that has a dialog object, the four of pixel manipulation (one for
  // each type, chosen in the option bar) and the preview-size dialog's.
  std::vector<NamedPage> Pages() {
    Start(64, 48);
    std::vector<NamedPage> pages;
    const std::pair<const char*, std::unique_ptr<FilterDialog> (*)()> dialogs[] = {
        {"rotation mirror", NewRotationMirrorDialog}, {"axis", NewAxisDistortionDialog},
        {"two axes", NewTwoAxesDistortionDialog},     {"concentric", NewConcentricDialog},
        {"double swirl", NewDoubleSwirlDialog},       {"texture", NewTextureDialog},
        {"perspective", NewPerspectiveDialog},        {"partial toning", NewPartialToningDialog},
        {"rgb permutation", NewRGBPermutationDialog}, {"colour reduction", NewColorReductionDialog}};
    for (const auto& [name, make] : dialogs) pages.push_back({name, make()->Help()});
    pages.push_back({"preview size", PreviewSizeHelp()});
    const std::unique_ptr<FilterDialog> manipulation = NewPixelManipulationDialog();
    Wait(1);
    for (int cell = 0; cell < 4; ++cell) {
      Click(250 + 100 * cell, 39);
      Then([&, cell](InputState&) {
        pages.push_back({"pixel manipulation type " + std::to_string(cell), manipulation->Help()});
      });
    }
    Tap(27);
    FitPreview();
    AddAppliedResult(RunFilterDialog(*manipulation));
    EXPECT_EQ(pages.size(), 15u);
    return pages;
  }
};

// A line must end before the rim of a bubble that holds its start (the rim takes the bubble
// image's outer 4 pixels); bubbles may overlap, so the widest of them counts.
TEST_F(HelpPages, EveryLineEndsInsideItsBubble) {
  const int bubbleW = 204, bubbleH = 169, rim = 4;
  for (const NamedPage& named : Pages()) {
    const HelpPage page = FittedIntoWindow(named.page, bubbleW, bubbleH, 800, 600);
    for (const HelpLine& line : page.lines) {
      int right = -1;
      for (const HelpBubble& b : page.bubbles) {
        const float left = b.sx < 0 ? b.x - bubbleW : b.x, top = b.sy < 0 ? b.y - bubbleH : b.y;
        if (line.x >= left && line.x < left + bubbleW && line.y >= top && line.y < top + bubbleH)
          right = std::max(right, int(left) + bubbleW);
      }
      ASSERT_GE(right, 0) << named.name << ": no bubble under \"" << line.text << "\"";
      EXPECT_LT(line.x + TextPixelWidth(line.text), right - rim) << named.name << ": \"" << line.text << "\"";
    }
  }
}

TEST_F(HelpPages, MisspellingsOnceFoundAreGone) {
  const char* const wrong[] = {"rechwinklig", "des Bild ", "die Zentrum", "gewaehlt werde,",
                               "Gruen und Rot", "Rot-Gelb-Blau", "1.Regler bestimmt", "die Vor\n"};
  std::string all;
  for (const NamedPage& named : Pages())
    for (const HelpLine& line : named.page.lines) all += std::string(line.text) + "\n";
  for (const char* w : wrong) EXPECT_EQ(all.find(w), std::string::npos) << w;
}

// The tile-copy page's left-slider block starts every line at one x.
TEST_F(HelpPages, TileCopyLeftBlockIsAligned) {
  for (const NamedPage& named : Pages()) {
    if (named.name != "pixel manipulation type 0") continue;
    std::vector<int> starts;
    for (const HelpLine& line : named.page.lines)
      if (line.x < 100 && line.y >= 145 && line.y <= 205) starts.push_back(line.x);
    ASSERT_EQ(starts.size(), 5u);
    EXPECT_EQ(std::count(starts.begin(), starts.end(), starts[0]), 5) << starts[0];
  }
}

}  // namespace
