// The pixel-manipulation and texture dialogs on the headless backend: every type and a few
// textures applied with Enter give what lumora-batch gives for the dialog's own step; sand's
// grain and draw order; external textures through the scripted file requester.
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "app/history.h"
#include "codec/picture_files.h"
#include "filters/dialog.h"
#include "filters/filters.h"
#include "filters/pixel_manipulation.h"
#include "filters/preview.h"
#include "platform/random.h"
#include "tests/screen/screen_fixture.h"
#include "tests/batch_support.h"

namespace {

// A picture with some structure and every alpha from 0 up, so moved pixels carry their alpha.
PixmapPtr AlphaPicture(int w, int h) {
  PixmapPtr p = NewPixmap(w, h, kARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) WritePixel(p, x, y, uint32_t((x * 3 + y * 5) % 256) << 24 | (TestPicturePixel(x, y) & 0xFFFFFF));
  return p;
}

class PixelsDialogTest : public ScreenTest {
 protected:
  void StartWith(const PixmapPtr& picture) {
    StartLumora(picture);
    original_ = ResultPixmaps[0];
    ASSERT_TRUE(SavePixmapAsPNG(original_, Path("in.png"), 5));
  }

  // Runs a dialog as the main loop opens one, with the steps scripted so far.
  void Run(FilterDialog& dialog) {
    if (PlanesResult != CurrentResult) BuildPlanes();
    FitPreview();
    FlushKeyboard();
    AddAppliedResult(RunFilterDialog(dialog));
    PlanesResult = CurrentResult;
  }

  // The dialog's step through the built lumora-batch on the saved picture: the newest result must
  // equal its output pixel for pixel.
  void ExpectBatchGivesTheResult(const std::string& step) {
    ASSERT_EQ(LastResult, 1) << step;
    const BatchRun run = RunBatchProgram(step + " " + ShellQuoted(Path("in.png")) + " " + ShellQuoted(Path("out.png")));
    ASSERT_EQ(run.status, 0) << step << "\n" << run.err;
    const PixmapPtr batch = LoadPixmap(Path("out.png"));
    const PixmapPtr& result = ResultPixmaps[1];
    ASSERT_TRUE(batch);
    ASSERT_EQ(PixmapW(batch), PixmapW(result));
    ASSERT_EQ(PixmapH(batch), PixmapH(result));
    EXPECT_EQ(DifferentPixels(batch, result), 0) << step;
    EXPECT_GT(DifferentPixels(original_, result), 0) << step;
  }

  std::vector<uint32_t> PreviewPixels() const {
    std::vector<uint32_t> out;
    for (int y = PreviewTop; y < PreviewTop + PreviewH; ++y)
      for (int x = PreviewLeft; x < PreviewLeft + PreviewW; ++x) out.push_back(CanvasPixel(x, y));
    return out;
  }

  // The wheel turned once over a slider at window x.
  void WheelOnSlider(int x, int notches) {
    Then(Mouse(x + 19, 200));
    Wait(1);
    Then([=](InputState& in) { in.wheel += notches; });
    Wait(1);
  }

  PixmapPtr original_;
};

// --- Pixel manipulation -------------------------------------------------------------------------

struct TypeCase {
  int cell;         // option of the bar, 0..3
  int leftWheel;    // notches on the left slider after choosing
  int rightWheel;   // notches on the right slider
  const char* recipeHas;
};

class PixelManipulationTypes : public PixelsDialogTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(PixelManipulationTypes, EnterGivesWhatTheBatchStepGives) {
  const TypeCase c = GetParam();
  StartWith(AlphaPicture(160, 120));
  if (c.cell > 0) Click(200 + 100 * c.cell + 50, 39);
  if (c.leftWheel) WheelOnSlider(182, c.leftWheel);
  if (c.rightWheel) WheelOnSlider(580, c.rightWheel);
  Wait(2);
  Tap(13);
  const auto dialog = NewPixelManipulationDialog();
  Run(*dialog);
  const std::string step = dialog->RecipeStep();
  EXPECT_NE(step.find(c.recipeHas), std::string::npos) << step;
  ExpectBatchGivesTheResult(step);
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, PixelManipulationTypes,
    ::testing::Values(TypeCase{0, 0, 0, "type=tile-copy width=0.0500000007 height=0.0500000007"},
                      TypeCase{1, 0, 1, "type=glass-mosaic refraction=0.200000003 plates="},
                      TypeCase{2, 0, 0, "type=pixelate"}, TypeCase{2, 1, 0, "type=pixelate width="},
                      // The sliders apart: the block height follows the right one alone.
                      TypeCase{2, -5, 8, "type=pixelate width=0.150000006 height=0.280000001"},
                      TypeCase{3, 0, 0, "type=sand width=0.150000006 height=0.150000006 state="}));

// A click that snaps the left slider's knob by less than a reported change moves neither the
// tiles nor the step's width: the step repeats the tiles the preview showed.
TEST_F(PixelsDialogTest, TileCopyStepIgnoresASilentSnapOfItsSlider) {
  StartWith(AlphaPicture(160, 120));
  WheelNotchesOnSlider(2, 45);
  Then([](InputState&) { EXPECT_EQ(FilterSliders[2].Value, 0.49999982f); });
  ClickKnobMiddle(2);
  Then([](InputState&) { EXPECT_EQ(FilterSliders[2].Value, 0.5f); });
  Tap(13);
  const auto dialog = NewPixelManipulationDialog();
  Run(*dialog);
  const std::string step = dialog->RecipeStep();
  EXPECT_EQ(step, "pixel-manipulation type=tile-copy width=0.499999821 height=0.0500000007");
  ExpectBatchGivesTheResult(step);
}

// Pixelate right after choosing leaves both sides to the square default: the step names neither.
TEST_F(PixelsDialogTest, PixelateStepLeavesOutTheSidesOnTheSquareDefault) {
  StartWith(AlphaPicture(50, 40));
  Click(450, 39);
  WheelOnSlider(580, -1);
  Wait(1);
  Tap(27);
  const auto dialog = NewPixelManipulationDialog();
  Run(*dialog);
  const std::string step = dialog->RecipeStep();
  EXPECT_EQ(step.find("width"), std::string::npos) << step;
  EXPECT_NE(step.find("height="), std::string::npos) << step;
  EXPECT_EQ(LastResult, 0);
}

// Two preview passes show the same grain; the render continues from the state the last pass left
// and equals a one-thread reference: seed 0, the preview's draws, then the render's in column
// order. The step records that state.
TEST_F(PixelsDialogTest, SandPreviewKeepsItsGrainAndTheRenderContinuesFromIt) {
  StartWith(AlphaPicture(170, 90));
  Click(550, 39);
  std::vector<uint32_t> first, again;
  Then([&](InputState&) { first = PreviewPixels(); });
  Click(310, 497);  // help: the preview is plotted anew afterwards
  Wait(2);
  Tap(27);
  Wait(3);
  Then([&](InputState&) { again = PreviewPixels(); });
  Tap(13);
  const auto dialog = NewPixelManipulationDialog();
  Run(*dialog);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, again);
  EXPECT_NE(first, std::vector<uint32_t>(first.size(), first[0]));

  const PreviewScan scan = CurrentPreviewScan();
  ASSERT_FALSE(scan.Empty());
  const int tx = TruncToInt(0.15f * 169 / 10.0f), ty = TruncToInt(0.15f * 89 / 10.0f);
  ASSERT_EQ(tx, 2);
  ASSERT_EQ(ty, 1);
  SeedRandom(0);
  for (size_t n = 0; n < scan.u.size() * scan.v.size(); ++n) {
    RandomInt(-tx, tx);
    RandomInt(-ty, ty);
  }
  const std::string step = dialog->RecipeStep();
  EXPECT_NE(step.find("state=" + std::to_string(RandomState())), std::string::npos) << step;
  int wrong = 0;
  for (int x = 0; x < 170; ++x)
    for (int y = 0; y < 90; ++y) {
      const int sx = std::clamp(x + RandomInt(-tx, tx), 0, 169);
      const int sy = std::clamp(y + RandomInt(-ty, ty), 0, 89);
      wrong += ReadPixel(ResultPixmaps[1], x, y) != ReadPixel(original_, sx, sy);
    }
  EXPECT_EQ(wrong, 0);
  ExpectBatchGivesTheResult(step);
}

// Choosing a type and leaving with sand reseed the generator from the clock; other types leave it.
TEST_F(PixelsDialogTest, SandReseedsFromTheClockOnCancel) {
  StartWith(AlphaPicture(40, 30));
  Click(550, 39);
  Wait(5);
  Tap(27);
  const auto dialog = NewPixelManipulationDialog();
  Run(*dialog);
  EXPECT_EQ(RandomState(), MinStdRandom::StateOfSeed(MilliSecsNow()));
  EXPECT_EQ(LastResult, 0);
}

// --- Texture ------------------------------------------------------------------------------------

constexpr int TextureCellX(int n) { return 26 + 44 * (n - 1) + 22; }

// The dialog opens on RandomInt(1, 16) from the program's generator; Enter applies it.
TEST_F(PixelsDialogTest, TextureStartsOnARandomTextureAndAppliesAsTheBatchStep) {
  StartWith(AlphaPicture(150, 110));
  const int expected = MinStdRandom{RandomState()}.Int(1, 16);
  Wait(2);
  Tap(13);
  const auto dialog = NewTextureDialog();
  Run(*dialog);
  const std::string step = dialog->RecipeStep();
  EXPECT_EQ(step.rfind("texture texture=" + std::to_string(expected) + " shiftx=0.5 shifty=0.5 zoom=", 0), 0u) << step;
  ExpectBatchGivesTheResult(step);
  // Only the colour planes are replaced.
  EXPECT_EQ(PlaneA[PlaneIndex(3, 4)], ReadPixel(original_, 3, 4) >> 24);
}

struct TextureCase {
  int texture;
  int zoomWheel;
  int ctrlWheel;
};
class TextureChoices : public PixelsDialogTest, public ::testing::WithParamInterface<TextureCase> {};

TEST_P(TextureChoices, ChosenTextureZoomAndStrengthApplyAsTheBatchStep) {
  const TextureCase c = GetParam();
  StartWith(AlphaPicture(150, 110));
  Click(TextureCellX(c.texture), 42);
  if (c.zoomWheel) WheelOnSlider(580, c.zoomWheel);
  if (c.ctrlWheel) {
    Then(Key(162, true));
    Then(Mouse(400, 250));
    Wait(1);
    Then([=](InputState& in) { in.wheel += c.ctrlWheel; });
    Wait(1);
    Then(Key(162, false));
  }
  Wait(2);
  Tap(13);
  const auto dialog = NewTextureDialog();
  Run(*dialog);
  EXPECT_NEAR(FilterSliders[4].Value, 0.5 + 0.05 * c.ctrlWheel, 1e-6);
  const std::string step = dialog->RecipeStep();
  EXPECT_EQ(step.rfind("texture texture=" + std::to_string(c.texture) + " ", 0), 0u) << step;
  ExpectBatchGivesTheResult(step);
}

INSTANTIATE_TEST_SUITE_P(SomeTextures, TextureChoices,
                         ::testing::Values(TextureCase{5, 0, 0}, TextureCase{13, 2, 0}, TextureCase{2, -3, 3},
                                           TextureCase{16, 0, -2}));

// Ctrl+drag sets the shift sliders from the pointer, reversed: left edge 1, right edge 0, limited
// to 0..1 outside the square.
TEST_F(PixelsDialogTest, TextureCtrlDragSetsTheShiftFromThePointer) {
  StartWith(AlphaPicture(150, 110));
  const int x = PreviewLeft + PreviewW / 4, y = PreviewTop + PreviewH / 2;
  Then(Key(162, true));
  Then(Mouse(x, y));
  Wait(1);
  Then(Mouse(x, y, true));
  Then(Mouse(x, y, false));
  Wait(1);
  std::array<float, 2> inside{};
  Then([&](InputState&) { inside = {FilterSliders[1].Value, FilterSliders[2].Value}; });
  Then(Mouse(x, y, true));
  Then(Mouse(PreviewLeft - 40, PreviewTop + PreviewH + 40, true));
  Then(Mouse(PreviewLeft - 40, PreviewTop + PreviewH + 40, false));
  Then(Key(162, false));
  Wait(1);
  Tap(13);
  const auto dialog = NewTextureDialog();
  Run(*dialog);
  EXPECT_NEAR(inside[0], 1.0 - 1.0 * (x - PreviewLeft) / PreviewW, 1e-6);
  EXPECT_NEAR(inside[1], 1.0 - 1.0 * (y - PreviewTop) / PreviewH, 1e-6);
  EXPECT_EQ(FilterSliders[1].Value, 1.0f);
  EXPECT_EQ(FilterSliders[2].Value, 0.0f);
  ExpectBatchGivesTheResult(dialog->RecipeStep());
}

// An external texture from a PNG or a JPEG file is used and applied as lumora-batch file=PATH.
class ExternalTexture : public PixelsDialogTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExternalTexture, LoadsThroughTheRequesterAndApplies) {
  StartWith(AlphaPicture(150, 110));
  PixmapPtr texture = NewPixmap(23, 17, kRGB24);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) WritePixel(texture, x, y, 0xFF000000u | uint32_t((x * 29 + y * 71) & 255));
  const std::string path = Path(std::string("texture.") + GetParam());
  ASSERT_TRUE(std::string(GetParam()) == "png" ? SavePixmapAsPNG(texture, path, 5) : SavePixmapAsJPEG(texture, path, 90));
  B().fileAnswers = {path};
  Click(TextureCellX(17), 42);
  Wait(2);
  Tap(13);
  const auto dialog = NewTextureDialog();
  Run(*dialog);
  ASSERT_EQ(B().fileRequests, std::vector<std::string>{"Textur laden ..."});
  EXPECT_TRUE(B().notifications.empty());
  const std::string step = dialog->RecipeStep();
  EXPECT_EQ(step.rfind("texture file=" + path + " ", 0), 0u) << step;
  ExpectBatchGivesTheResult(step);
}

INSTANTIATE_TEST_SUITE_P(PngAndJpeg, ExternalTexture, ::testing::Values("png", "jpg"));

// A cancelled requester keeps the texture in use and leaves option 17 marked, so clicking it
// again opens nothing. A file that cannot be read: the three-line message, the bar back on the
// texture in use, which stays.
TEST_F(PixelsDialogTest, CancelledRequesterAndUnreadableTextureKeepTheTextureInUse) {
  StartWith(AlphaPicture(150, 110));
  const std::string bad = Path("broken.png");
  std::ofstream(bad) << "no picture here";
  B().fileAnswers = {"", bad};
  std::vector<uint32_t> three, cancelled, four, failed;
  Click(TextureCellX(3), 42);
  Wait(2);
  Then([&](InputState&) { three = PreviewPixels(); });
  Click(TextureCellX(17), 42);  // cancelled
  Wait(2);
  Then([&](InputState&) { cancelled = PreviewPixels(); });
  Click(TextureCellX(17), 42);  // already marked: nothing
  Click(TextureCellX(4), 42);
  Wait(2);
  Then([&](InputState&) { four = PreviewPixels(); });
  Click(TextureCellX(17), 42);  // unreadable: the bar goes back to 4
  Wait(2);
  Then([&](InputState&) { failed = PreviewPixels(); });
  Tap(13);
  const auto dialog = NewTextureDialog();
  Run(*dialog);
  EXPECT_EQ(B().fileRequests.size(), 2u);
  ASSERT_EQ(B().notifications.size(), 1u);
  EXPECT_EQ(B().notifications[0], "Die Textur bzw. die Datei:\n\"" + bad + "\"\nkonnte nicht geladen werden!");
  ASSERT_FALSE(three.empty());
  EXPECT_EQ(cancelled, three);
  EXPECT_EQ(failed, four);
  EXPECT_NE(three, four);
  const std::string step = dialog->RecipeStep();
  EXPECT_EQ(step.rfind("texture texture=4 ", 0), 0u) << step;
  ExpectBatchGivesTheResult(step);
}

}  // namespace

namespace {

// lumora-batch texture on a JPEG works on the rows as they are decoded: the same bytes as the
// whole picture shaded and encoded. A texture file that cannot be read is reported, nothing is
// written.
TEST_F(PixelsDialogTest, BatchTextureOnAJpegStreamsTheWholePictureResult) {
  PixmapPtr picture = NewPixmap(301, 203, kRGB24);
  for (int y = 0; y < 203; ++y)
    for (int x = 0; x < 301; ++x) WritePixel(picture, x, y, TestPicturePixel(x, y));
  ASSERT_TRUE(SavePixmapAsJPEG(picture, Path("in.jpg"), 90));
  std::string err;
  auto batch = [&](const std::string& args) {
    const BatchRun run = RunBatchProgram("texture " + args);
    err = run.err;
    return run.status;
  };
  const std::string params = "texture=14 zoom=0.37 shiftx=0.2 strength=0.8 " + Path("in.jpg");
  ASSERT_EQ(batch(params + " " + Path("rows.jpg")), 0);
  ASSERT_EQ(batch(params + " " + Path("whole.png")), 0);
  // The same recipe comment as the streamed file carries, so that only the pixels can differ.
  ASSERT_TRUE(SavePixmapAsJPEG(LoadPixmap(Path("whole.png")), Path("whole.jpg"), 75,
                               ReadPictureRecipe(Path("rows.jpg"))));
  auto bytes = [&](const std::string& name) {
    std::ifstream f(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  EXPECT_FALSE(bytes("rows.jpg").empty());
  EXPECT_EQ(bytes("rows.jpg"), bytes("whole.jpg"));

  EXPECT_EQ(batch("file=" + Path("missing.png") + " " + Path("in.jpg") + " " + Path("none.jpg")), 1);
  EXPECT_NE(err.find("cannot read the texture"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(Path("none.jpg")));
}

}  // namespace
