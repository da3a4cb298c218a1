// The main screen run on the headless backend: start-up, docks, result selection, quit and close.
#include <filesystem>
#include <fstream>

#include "app/history.h"
#include "app/menu.h"
#include "app/view.h"
#include "codec/picture_files.h"
#include "tests/pixel_difference.h"
#include "tests/screen/screen_fixture.h"

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using MainScreen = ScreenTest;

TEST_F(MainScreen, StartUpMakesThePictureResultZeroWithPlanesAndThumbnail) {
  Start(640, 480);
  EXPECT_EQ(LastResult, 0);
  EXPECT_EQ(CurrentResult, 0);
  EXPECT_EQ(PlanesResult, 0);
  EXPECT_EQ(MaxX, 639);
  EXPECT_EQ(MaxY, 479);
  for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {17, 400}, {639, 479}}) {
    const uint32_t p = TestPicturePixel(x, y);
    const size_t i = PlaneIndex(x, y);
    EXPECT_EQ(PlaneA[i], 255);
    EXPECT_EQ(PlaneR[i], (p >> 16) & 255);
    EXPECT_EQ(PlaneG[i], (p >> 8) & 255);
    EXPECT_EQ(PlaneB[i], p & 255);
  }
  // 640x480 gives a 128x96 thumbnail at (5, 21) of the frame; the other cells show the bare frame.
  const PixmapPtr thumb = LockImagePixmap(ResultDock.Image[0]);
  const PixmapPtr bare = LockImagePixmap(ResultDock.Image[1]);
  ASSERT_TRUE(thumb && bare);
  EXPECT_EQ(PixmapW(thumb), 138);
  EXPECT_EQ(ReadPixel(thumb, 4, 60), ReadPixel(bare, 4, 60));
  EXPECT_EQ(ReadPixel(thumb, 133, 60), ReadPixel(bare, 133, 60));
  EXPECT_EQ(ReadPixel(thumb, 60, 20), ReadPixel(bare, 60, 20));
  EXPECT_EQ(ReadPixel(thumb, 60, 117), ReadPixel(bare, 60, 117));
  int differing = 0;
  for (int y = 21; y < 117; ++y)
    for (int x = 5; x < 133; ++x) differing += ReadPixel(thumb, x, y) != ReadPixel(bare, x, y);
  EXPECT_GT(differing, 128 * 96 / 2);
}

TEST_F(MainScreen, ThumbnailSizes) {
  struct Case {
    int w, h, tw, th;
  } cases[] = {{1000, 500, 128, 64}, {200, 100, 53, 26}, {300, 600, 64, 128}};
  Start(640, 480);
  for (const Case& c : cases) {
    AddPicture(MakeTestPicture(c.w, c.h));
    const PixmapPtr thumb = LockImagePixmap(ResultDock.Image[size_t(CurrentResult)]);
    const PixmapPtr bare = LockImagePixmap(ResultDock.Image[7]);
    const int x0 = TruncToInt(69.0f - 0.5f * c.tw), y0 = TruncToInt(69.0f - 0.5f * c.th);
    EXPECT_NE(ReadPixel(thumb, x0 + 1, y0 + 1), ReadPixel(bare, x0 + 1, y0 + 1)) << c.w;
    EXPECT_EQ(ReadPixel(thumb, x0 - 1, 69), ReadPixel(bare, x0 - 1, 69)) << c.w;
    EXPECT_EQ(ReadPixel(thumb, x0 + c.tw, 69), ReadPixel(bare, x0 + c.tw, 69)) << c.w;
    EXPECT_EQ(ReadPixel(thumb, 69, y0 + c.th), ReadPixel(bare, 69, y0 + c.th)) << c.w;
  }
}

TEST_F(MainScreen, HoveringTheFilterListMagnifiesTheCellAfterItsFade) {
  Start(640, 480);
  In().mouseX = 5;
  In().mouseY = 234;
  Passes(2);
  const uint32_t before = CanvasPixel(140, 234);
  In().mouseX = 50;  // centre of filter cell 5
  Passes(1);
  EXPECT_LT(FilterDock.AnimationZoom, 1.0f);
  Passes(7);  // > 100 ms
  EXPECT_FLOAT_EQ(FilterDock.AnimationZoom, 1.0f);
  EXPECT_FLOAT_EQ(FilterDock.AddZoom[5], 1.0f);
  EXPECT_FLOAT_EQ(FilterDock.AddZoom[4], 0.5f);
  EXPECT_FLOAT_EQ(FilterDock.AddZoom[3], 0.0f);
  // At full size the cell reaches x = 151; at rest the background shows there.
  EXPECT_NE(CanvasPixel(140, 234), before);
}

TEST_F(MainScreen, ClickingAThumbnailSelectsThatResult) {
  Start(640, 480);
  AddPicture(MakeTestPicture(200, 100));
  ASSERT_EQ(CurrentResult, 1);
  for (bool left : {false, true, false}) {
    In().mouseX = 770;
    In().mouseY = 125;  // cell 0 of the result list
    In().button[1] = left;
    Passes(1);
  }
  EXPECT_EQ(CurrentResult, 0);
  EXPECT_FLOAT_EQ(ViewZoom, 0.75f);
  EXPECT_EQ(PlanesResult, 0);  // the planes are rebuilt only when a filter opens
}

TEST_F(MainScreen, ClickingAnEmptyResultCellIsIgnored) {
  Start(640, 480);
  for (bool left : {false, true, false}) {
    In().mouseX = 770;
    In().mouseY = 475;  // cell 7, empty
    In().button[1] = left;
    Passes(1);
  }
  EXPECT_EQ(CurrentResult, 0);
  EXPECT_EQ(LastResult, 0);
}

TEST_F(MainScreen, EscapeAsksToQuitAndNoLeavesEverything) {
  Start(640, 480);
  In().key[27] = true;
  Passes(1);
  ASSERT_EQ(B().confirmations.size(), 1u);
  EXPECT_EQ(B().confirmations[0], "Wirklich beenden?");
  EXPECT_EQ(LastResult, 0);
  EXPECT_EQ(CurrentResult, 0);
  EXPECT_FALSE(In().key[27]);  // the keyboard was flushed
  Passes(1);
  EXPECT_EQ(B().confirmations.size(), 1u);
  In().key[27] = true;
  B().confirmAnswers.push_back(true);
  EXPECT_TRUE(ended([&] { Passes(1); }));
  EXPECT_EQ(B().confirmations.size(), 2u);
  EXPECT_EQ(FileBytes(SettingsPath), std::string("\xC8\0\0\0", 4));
}

// Wheel notches rolled in a dialog and on the main screen before the quit question must not be
// replayed into the view's zoom once it is answered no.
TEST_F(MainScreen, NoToTheQuitQuestionLeavesTheViewAsItWas) {
  Start(640, 480);
  Then(Mouse(599, 200));  // over slider 3 of the swirl dialog
  Wait(1);
  Then([](InputState& in) { in.wheel += 3; });
  Wait(1);
  Tap(27);
  OpenFilter(5);
  ASSERT_EQ(LastResult, 0);  // cancelled
  In().mouseX = 400;
  In().mouseY = 264;
  Passes(1);
  In().wheel += 2;
  Passes(2);
  ASSERT_FLOAT_EQ(ViewZoom, 0.55f);
  const float zoom = ViewZoom;
  const int x = ViewX, y = ViewY;
  In().key[27] = true;
  Passes(3);
  ASSERT_EQ(B().confirmations.size(), 1u);
  EXPECT_EQ(ViewZoom, zoom);
  EXPECT_EQ(ViewX, x);
  EXPECT_EQ(ViewY, y);
  // The wheel still zooms afterwards, by the notches rolled and no more.
  In().wheel += 1;
  Passes(1);
  EXPECT_FLOAT_EQ(ViewZoom, 0.45f);
}

TEST_F(MainScreen, ClosingTheWindowEndsWithoutAQuestionAndSavesTheSize) {
  Start(640, 480);
  Passes(1);
  In().closeRequested = true;
  EXPECT_TRUE(ended([&] { Passes(1); }));
  EXPECT_TRUE(B().confirmations.empty());
  EXPECT_EQ(FileBytes(SettingsPath), std::string("\xC8\0\0\0", 4));
}

TEST_F(MainScreen, APressOutsideTheViewDoesNotDragIt) {
  Start(200, 100);
  for (auto [x, y, left] : {std::tuple{100, 300, false}, {100, 300, true}, {300, 300, true},
                           {350, 320, true}, {350, 320, false}})
  {
    In().mouseX = x;
    In().mouseY = y;
    In().button[1] = left;
    Passes(1);
  }
  EXPECT_EQ(ViewX, 300);
  EXPECT_EQ(ViewY, 214);
  for (auto [x, y, left] : {std::tuple{350, 320, true}, {370, 330, true}, {370, 330, false}}) {
    In().mouseX = x;
    In().mouseY = y;
    In().button[1] = left;
    Passes(1);
  }
  EXPECT_EQ(ViewX, 320);
  EXPECT_EQ(ViewY, 224);
}

TEST_F(MainScreen, AFilterWithoutAPictureExplainsWhy) {
  Start(640, 480);
  RemoveCurrentResult();
  OpenFilter(5);
  ASSERT_EQ(B().notifications.size(), 1u);
  EXPECT_EQ(B().notifications[0], "Derzeit ist kein Bild geladen,\ndas bearbeitet werden kann.");
  EXPECT_EQ(LastResult, -1);
}

class StartUp : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(oldCwd_);
    ScreenTest::TearDown();
  }
  void Args(std::vector<std::string> args) {
    args.insert(args.begin(), "lumora");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    SetProgramArgs(int(argv.size()), argv.data());
  }
  std::filesystem::path oldCwd_;
};

TEST_F(StartUp, ChoosesArgumentThenVorlageThenTheRequester) {
  ASSERT_TRUE(SavePixmapAsPNG(MakeTestPicture(30, 20), Path("bild.png"), 5));
  Args({Path("bild.png")});
  EXPECT_EQ(ChooseStartupPicture(), Path("bild.png"));
  ASSERT_TRUE(SavePixmapAsJPEG(MakeTestPicture(30, 20), "Vorlage.jpg", 75));
  Args({"missing.png"});
  EXPECT_EQ(ChooseStartupPicture(), "Vorlage.jpg");
  EXPECT_TRUE(B().fileRequests.empty());
  std::filesystem::remove("Vorlage.jpg");
  B().fileAnswers.push_back(Path("bild.png"));
  EXPECT_EQ(ChooseStartupPicture(), Path("bild.png"));
  ASSERT_EQ(B().fileRequests.size(), 1u);
  EXPECT_EQ(B().fileRequests[0], "Bild laden:");
}

TEST_F(StartUp, NoPictureEndsBeforeAnyWindowOpens) {
  Args({"missing.png"});
  EXPECT_TRUE(ended([] { RunLumora(); }));
  ASSERT_EQ(B().notifications.size(), 1u);
  EXPECT_EQ(B().notifications[0],
            "Du hast kein (gueltiges) Bild ausgewaehlt.\nAlso wird das Programm beendet.");
  EXPECT_FALSE(B().windowOpen);
}

TEST_F(StartUp, UnreadablePictureIsNamedAndEndsBeforeAnyWindowOpens) {
  std::ofstream(Path("kaputt.jpg")) << "this is text, not a picture";
  Args({Path("kaputt.jpg")});
  EXPECT_TRUE(ended([] { RunLumora(); }));
  ASSERT_EQ(B().notifications.size(), 1u);
  EXPECT_EQ(B().notifications[0], "Die Datei \"" + Path("kaputt.jpg") +
                                      "\"\nkonnte nicht als Bild gelesen werden.\n"
                                      "Grund: Die Datei ist kein Bild in einem Format, das Lumora lesen kann.\n"
                                      "Also wird das Programm beendet.");
  EXPECT_FALSE(B().windowOpen);
  EXPECT_FALSE(std::filesystem::exists(Path(".Lumora-1.1.ini")));
}

// The file choosers open where the start-up picture lies, then wherever the user last chose a
// file: a save into another folder moves the next load there.
TEST_F(StartUp, ChoosersOpenInTheFolderLastUsed) {
  std::filesystem::create_directories(Path("fotos"));
  std::filesystem::create_directories(Path("ablage"));
  ASSERT_TRUE(SavePixmapAsPNG(MakeTestPicture(30, 20), Path("fotos/bild.png"), 5));
  Args({Path("fotos/bild.png")});
  Wait(60);  // start-up's progress frames
  Then([&](InputState&) {
    B().fileAnswers.push_back(Path("ablage/kopie.png"));
    SaveResultCommand();
    LoadPictureCommand();  // cancelled
    throw ProgramEnded{0};
  });
  EXPECT_TRUE(ended([] { RunLumora(); }));
  EXPECT_TRUE(std::filesystem::exists(Path("ablage/kopie.png")));
  ASSERT_EQ(B().fileRequestPaths.size(), 2u);
  EXPECT_EQ(B().fileRequestPaths[0], Path("fotos/"));
  EXPECT_EQ(B().fileRequestPaths[1], Path("ablage/"));
}

// Once eight newer results have pushed the loaded picture out of the history, nothing holds it.
// Only the history holds the loaded picture: once another result is shown, its pixels are kept
// packed and the picture itself goes; leaving the eight slots, the packed copy goes too.
TEST_F(StartUp, TheLoadedPictureIsFreedWhenItIsNotShown) {
  ASSERT_TRUE(SavePixmapAsPNG(MakeTestPicture(30, 20), Path("bild.png"), 5));
  Args({Path("bild.png")});
  std::weak_ptr<Pixmap> loaded;
  bool freedOnceNotShown = false, keptPacked = false, goneAfterEight = false;
  Wait(60);
  Then([&](InputState&) {
    loaded = ResultPixmaps[0];
    AddResult(MakeTestPicture(20, 10));
    freedOnceNotShown = loaded.expired();
    for (int i = 1; i < 7; ++i) AddResult(MakeTestPicture(20 + i, 10));
    keptPacked = DifferentPixels(ResultPixmaps[0], MakeTestPicture(30, 20)) == 0;
    AddResult(MakeTestPicture(40, 10));
    goneAfterEight = PixmapW(ResultPixmaps[0]) == 20;
    throw ProgramEnded{0};
  });
  EXPECT_TRUE(ended([] { RunLumora(); }));
  EXPECT_TRUE(freedOnceNotShown);
  EXPECT_TRUE(keptPacked);
  EXPECT_TRUE(goneAfterEight);
}

}  // namespace
