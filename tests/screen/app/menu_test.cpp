// The main menu's commands and the preview-size dialog on the headless backend.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/history.h"
#include "app/menu.h"
#include "codec/picture_files.h"
#include "tests/screen/screen_fixture.h"
#include "tests/unit/photo_files.h"

namespace {

class MenuTest : public ScreenTest {
 protected:
  // Every test starts from Start(64, 48). The checks below rely on this leaving a single result 0
  // with MaxX 63.
  void SetUp() override {
    ScreenTest::SetUp();
    Start(64, 48);
  }
};

TEST_F(MenuTest, RemovingDownToNothingThenFiltersRemoveAndSaveExplain) {
  AddPicture(MakeTestPicture(30, 30));
  SelectResult(0);
  // With two results and 0 current, the 30x30 picture in slot 1 shifts down to slot 0. The second
  // remove then empties the history, giving -1 for both indices.
  RunMenuCommand(kMenuRemove);  // the newer one moves down and becomes current
  EXPECT_EQ(LastResult, 0);
  EXPECT_EQ(CurrentResult, 0);
  EXPECT_EQ(CurrentImageW, 30);
  RunMenuCommand(kMenuRemove);
  EXPECT_EQ(LastResult, -1);
  EXPECT_EQ(CurrentResult, -1);
  EXPECT_FALSE(CurrentImage);
  EXPECT_EQ(CanvasPixel(400, 264), 0xFF000000u);  // the view square is black
  // With no picture left, the filter, remove and save commands each give one notification and open
  // no file chooser.
  OpenFilter(0);
  RunMenuCommand(kMenuRemove);
  RunMenuCommand(kMenuSave);
  ASSERT_EQ(B().notifications.size(), 3u);
  EXPECT_EQ(B().notifications[0], "Derzeit ist kein Bild geladen,\ndas bearbeitet werden kann.");
  EXPECT_EQ(B().notifications[1], "Sie haben derzeit kein Bild geladen,\ndas entfernt werden kann.");
  EXPECT_EQ(B().notifications[2], "Sie haben derzeit kein Bild geladen,\ndas gespeichert werden kann.");
  EXPECT_TRUE(B().fileRequests.empty());
}

TEST_F(MenuTest, RemovingAMiddleResultMovesTheNewerOnesDown) {
  // With the start picture this fills slots 0 to 4. Removing slot 2 shifts 3 to 2 and 4 to 3, so
  // the pixmap kept from slot 3 must now sit in slot 2 and slot 4 is empty.
  for (int w : {31, 32, 33, 34}) AddPicture(MakeTestPicture(w, 20));
  const PixmapPtr third = ResultPixmaps[3];
  SelectResult(2);
  RunMenuCommand(kMenuRemove);
  EXPECT_EQ(LastResult, 3);
  EXPECT_EQ(CurrentResult, 2);
  EXPECT_EQ(ResultPixmaps[2], third);
  EXPECT_FALSE(ResultPixmaps[4]);
  EXPECT_EQ(PlanesResult, -1);
  EXPECT_EQ(ReadPixel(LockImagePixmap(ResultDock.Image[4]), 69, 69),
            ReadPixel(ThumbFramePixmap, 69, 69));  // the fifth cell shows the bare frame
}

TEST_F(MenuTest, CancelledLoadOnlyRebuildsThePlanes) {
  // No file answer is queued, so the chooser is cancelled. PlaneR is overwritten first, so getting
  // the saved copy back shows the planes were rebuilt from result 0.
  const auto red = PlaneR;
  PlaneR.assign(PlaneR.size(), 7);
  RunMenuCommand(kMenuLoad);
  ASSERT_EQ(B().fileRequests.size(), 1u);
  EXPECT_EQ(B().fileRequests[0], "Neues Bild laden:");
  EXPECT_EQ(LastResult, 0);
  EXPECT_EQ(PlaneR, red);
  EXPECT_EQ(PlanesResult, 0);
}

TEST_F(MenuTest, LoadingAnUnreadableFileChangesNothing) {
  // The .png name does not help: the contents decide, so the history, view position and MaxX of
  // the 64x48 picture all stay.
  std::ofstream(Path("text.png")) << "no picture";
  const PixmapPtr before = ResultPixmaps[0];
  const int viewX = ViewX;
  B().fileAnswers.push_back(Path("text.png"));
  RunMenuCommand(kMenuLoad);
  EXPECT_EQ(LastResult, 0);
  EXPECT_EQ(ResultPixmaps[0], before);
  EXPECT_EQ(ViewX, viewX);
  EXPECT_EQ(MaxX, 63);
  ASSERT_EQ(B().notifications.size(), 1u);
  EXPECT_EQ(B().notifications[0], "Die Datei \"" + Path("text.png") +
                                      "\"\nkonnte nicht als Bild gelesen werden.\n"
                                      "Grund: Die Datei ist kein Bild in einem Format, das Lumora lesen kann.\n"
                                      "Bitte waehlen Sie ein Bild im Format JPEG, PNG, BMP, WebP,\n"
                                      "TIFF, HEIC oder AVIF; die bisherigen Ergebnisse bleiben erhalten.");
}

// The box names the cause on a line of its own, between its two usual parts.
TEST_F(MenuTest, AnUnreadablePictureBoxSaysWhy) {
  ASSERT_TRUE(SavePixmapAsPNG(MakeTestPicture(40, 30), Path("cut.png"), 5));
  // Cutting the last 20 bytes makes a damaged file; Path("") is the test folder itself, which
  // gives the not-a-regular-file case.
  std::filesystem::resize_file(Path("cut.png"), std::filesystem::file_size(Path("cut.png")) - 20);
  std::ofstream wide(Path("wide.png"), std::ios::binary);  // a header claiming 40000 x 1 pixels
  // The length is passed explicitly because the literal contains NUL bytes, where a string-based
  // write would stop.
  wide.write("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x9c\x40\0\0\0\1\x08\x02\0\0\0\x32\x02\x5c\xd3", 33);
  wide.close();
  const struct {
    std::string path, cause;
  } cases[] = {
      {Path("cut.png"), "Grund: Die Bilddatei ist beschaedigt oder unvollstaendig."},
      {Path("wide.png"), "Grund: Das Bild ist zu gross (hoechstens 30000 Pixel je Seite, 80 Megapixel)."},
      {Path("missing.png"), "Grund: Die Datei ist nicht (mehr) vorhanden."},
      {Path(""), "Grund: Das ist ein Ordner oder keine gewoehnliche Datei."},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so index 0 always holds this case's box.
    B().notifications.clear();
    B().fileAnswers.push_back(c.path);
    RunMenuCommand(kMenuLoad);
    ASSERT_EQ(B().notifications.size(), 1u) << c.path;
    EXPECT_EQ(B().notifications[0], "Die Datei \"" + c.path + "\"\nkonnte nicht als Bild gelesen werden.\n" +
                                        c.cause + "\nBitte waehlen Sie ein Bild im Format JPEG, PNG, BMP, WebP,\n"
                                        "TIFF, HEIC oder AVIF; die bisherigen Ergebnisse bleiben erhalten.");
  }
  // None of the four failed loads adds a result.
  EXPECT_EQ(LastResult, 0);
}

// A name that is also a built-in image's is a file like any other: without a file behind it
// nothing loads, with one that file does.
TEST_F(MenuTest, LoadingAResourceNameReadsTheDisk) {
  const std::filesystem::path cwd = std::filesystem::current_path();
  // The relative name is resolved against the working folder, so the test moves into its own
  // folder, where images/ is then created. The old folder is restored before the checks.
  std::filesystem::current_path(Path(""));
  B().fileAnswers.push_back("images/FilterDock.png");
  RunMenuCommand(kMenuLoad);
  EXPECT_EQ(LastResult, 0);
  ASSERT_EQ(B().notifications.size(), 1u);
  // find returning 0 means the box begins with this text.
  EXPECT_EQ(B().notifications[0].find("Die Datei \"images/FilterDock.png\"\nkonnte nicht"), 0u);
  std::filesystem::create_directories("images");
  ASSERT_TRUE(SavePixmapAsPNG(MakeTestPicture(7, 5), "images/FilterDock.png", 5));
  B().fileAnswers.push_back("images/FilterDock.png");
  RunMenuCommand(kMenuLoad);
  std::filesystem::current_path(cwd);
  EXPECT_EQ(LastResult, 1);
  EXPECT_EQ(PixmapW(ResultPixmaps[1]), 7);
}

TEST_F(MenuTest, LoadingAPictureMakesItTheNewestResult) {
  // A 40x30 picture becomes result 1, and MaxX becomes 39.
  ASSERT_TRUE(SavePixmapAsPNG(MakeTestPicture(40, 30), Path("neu.png"), 5));
  B().fileAnswers.push_back(Path("neu.png"));
  RunMenuCommand(kMenuLoad);
  EXPECT_EQ(LastResult, 1);
  EXPECT_EQ(CurrentResult, 1);
  EXPECT_EQ(PlanesResult, 1);
  EXPECT_EQ(MaxX, 39);
}

// A phone's portrait photo loads standing upright, and a filter's result made from it is saved
// with the photo's profile and camera data, orientation 1.
TEST_F(MenuTest, PhotoLoadsUprightAndItsResultsKeepItsMetadata) {
  ASSERT_TRUE(SavePixmapAsJPEG(photo::Scene(40, 24), Path("plain.jpg"), 90));
  std::ifstream plainFile(Path("plain.jpg"), std::ios::binary);
  const photo::Bytes plain(std::istreambuf_iterator<char>(plainFile), {});
  // The camera data added to the plain JPEG makes the 40x24 scene load standing upright as 24x40,
  // hence MaxX 23 and MaxY 39.
  const photo::Bytes file = photo::JpegWithSegments(plain, photo::CameraExif(6, true, 40, 24), photo::Profile(), "");
  std::ofstream(Path("portrait.jpg"), std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  B().fileAnswers.push_back(Path("portrait.jpg"));
  RunMenuCommand(kMenuLoad);
  ASSERT_EQ(CurrentResult, 1);
  EXPECT_EQ(MaxX, 23);
  EXPECT_EQ(MaxY, 39);
  // Enter is queued before the filter opens, so the filter's dialog reads it.
  Tap(13);
  OpenFilter(5);  // swirl, applied at once
  ASSERT_EQ(CurrentResult, 2);
  // Both formats must keep the upright 24-pixel width, the profile and the camera make, with
  // orientation reset to 1 so a reader does not turn the picture again.
  for (const char* name : {"r.jpg", "r.png"}) {
    B().fileAnswers.push_back(Path(name));
    RunMenuCommand(kMenuSave);
    PictureMetadata saved;
    const PixmapPtr again = LoadPixmapFromFile(Path(name), &saved);
    ASSERT_TRUE(again) << name;
    EXPECT_EQ(PixmapW(again), 24) << name;
    EXPECT_EQ(saved.icc, photo::Profile()) << name;
    EXPECT_EQ(photo::ReadExif(saved.exif).make, "Lumora Testkamera") << name;
    EXPECT_EQ(photo::ReadExif(saved.exif).orientation, 1) << name;
  }
  EXPECT_TRUE(B().notifications.empty());
}

TEST_F(MenuTest, SavingKeepsEveryPixelIncludingBlack) {
  PixmapPtr picture = MakeTestPicture(20, 10);
  WritePixel(picture, 3, 4, 0xFF000000u);  // black must not turn transparent in a PNG
  AddPicture(picture);
  // The four answers are used in order by the four saves: PNG, BMP, JPG and JPEG.
  B().fileAnswers = {Path("x.PNG"), Path("y.bmp"), Path("z.jpg"), Path("w.JPEG")};
  for (int i = 0; i < 4; ++i) RunMenuCommand(kMenuSave);
  EXPECT_TRUE(B().notifications.empty());
  // Only the PNG copies are compared pixel for pixel; y.bmp is found under y.bmp.png.
  for (const char* name : {"x.PNG", "y.bmp.png"}) {
    PixmapPtr saved = LoadPixmap(Path(name));
    ASSERT_TRUE(saved) << name;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(ReadPixel(saved, x, y), ReadPixel(picture, x, y)) << name;
  }
  // JPEG files under the names given, not PNGs and not "w.JPEG.png".
  for (const char* name : {"z.jpg", "w.JPEG"}) {
    PixmapPtr jpeg = LoadPixmap(Path(name));
    ASSERT_TRUE(jpeg) << name;
    EXPECT_EQ(PixmapW(jpeg), 20);
    std::ifstream in(Path(name), std::ios::binary);
    // FF D8 is the JPEG start-of-image marker, which shows these files were written as JPEG.
    EXPECT_EQ(in.get(), 0xFF) << name;
    EXPECT_EQ(in.get(), 0xD8) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(Path("w.JPEG.png")));
}

TEST_F(MenuTest, SavingIntoAnUnwritableFolderReportsTheFileName) {
  // The folder fehlt does not exist, so writing into it fails and the result stays in the history.
  const std::string path = Path("fehlt/bild.png");
  B().fileAnswers.push_back(path);
  RunMenuCommand(kMenuSave);
  ASSERT_EQ(B().notifications.size(), 1u);
  EXPECT_EQ(B().notifications[0],
            "Fehler:\nDas Bild konnte nicht als\n\"" + path + "\"\ngespeichert werden!");
  EXPECT_EQ(LastResult, 0);
  EXPECT_TRUE(ResultPixmaps[0]);
}

TEST_F(MenuTest, QuitAnsweredNoChangesNothing) {
  // No answer is queued, so the first question counts as no. The second question gets true and
  // ends the program.
  RunMenuCommand(kMenuQuit);
  ASSERT_EQ(B().confirmations.size(), 1u);
  EXPECT_EQ(B().confirmations[0], "Wirklich beenden?");
  EXPECT_EQ(LastResult, 0);
  B().confirmAnswers.push_back(true);
  EXPECT_TRUE(ended([] { RunMenuCommand(kMenuQuit); }));
}

TEST_F(MenuTest, InfoTextEndsWithAuthorshipAndFontCredit) {
  RunMenuCommand(kMenuInfo);
  ASSERT_EQ(B().notifications.size(), 1u);
  // rfind at position 0 returning 0 is a starts-with check.
  EXPECT_EQ(B().notifications[0].rfind("Lumora 2009\nAus der linken Auswahl", 0), 0u);
  EXPECT_NE(B().notifications[0].find("DejaVu"), std::string::npos);
}

// The slider of the preview-size dialog is slider 3 (x 580..618, y 95..387).
TEST_F(MenuTest, PreviewSizeAtTheTopGivesThreeHundredAndEnterApplies) {
  // The wheel rolled over slider 3 pushes it to its top. Enter is queued before the command runs,
  // and the new 300 square at (250, 90) keeps the old 200 square's centre of (400, 240).
  Then(Mouse(599, 300));
  Wait(1);
  Then([](InputState& in) { in.wheel += 60; });
  Wait(1);
  Tap(13);
  RunMenuCommand(kMenuPreviewSize);
  EXPECT_EQ(PreviewW, 300);
  EXPECT_EQ(PreviewH, 300);
  EXPECT_EQ(PreviewLeft, 250);
  EXPECT_EQ(PreviewTop, 90);
  EXPECT_EQ(PreviewInteraction.Links, 250);
  EXPECT_EQ(PreviewInteraction.Breite, 300);
  // -1 shows the planes were discarded by the size change.
  EXPECT_EQ(PlanesResult, -1);
  // The dialog background's hole follows the new square.
  const PixmapPtr background = LockImagePixmap(DialogBackground);
  // The hole is black from 249 to 550, one pixel beyond the square on each side, and coloured just
  // outside that.
  EXPECT_EQ(ReadPixel(background, 249, 89) & 0xFFFFFF, 0u);
  EXPECT_EQ(ReadPixel(background, 550, 390) & 0xFFFFFF, 0u);
  EXPECT_NE(ReadPixel(background, 248, 89) & 0xFFFFFF, 0u);
  EXPECT_NE(ReadPixel(background, 551, 390) & 0xFFFFFF, 0u);
}

TEST_F(MenuTest, PreviewSizeEscapeLeavesEverything) {
  Then(Mouse(599, 300));
  Wait(1);
  Then([](InputState& in) { in.wheel -= 30; });
  Wait(1);
  Tap(27);
  RunMenuCommand(kMenuPreviewSize);
  // Escape keeps the 200 square at (300, 140), and the hole still begins at (299, 139).
  EXPECT_EQ(PreviewW, 200);
  EXPECT_EQ(PreviewLeft, 300);
  EXPECT_EQ(PlanesResult, 0);
  EXPECT_EQ(ReadPixel(LockImagePixmap(DialogBackground), 299, 139) & 0xFFFFFF, 0u);
}

TEST_F(MenuTest, PreviewSizeEscapeInHelpEndsOnlyTheHelp) {
  // This click opens the dialog's help. The first Escape closes only the help, and the wheel
  // rolled afterwards takes the slider down to 100.
  Click(310, 497);
  Wait(2);
  Tap(27);
  Wait(2);
  Then(Mouse(599, 300));
  Wait(1);
  Then([](InputState& in) { in.wheel -= 50; });
  Wait(1);
  Tap(13);
  RunMenuCommand(kMenuPreviewSize);
  EXPECT_EQ(PreviewW, 100);
}

TEST_F(MenuTest, ClosingDuringThePreviewSizeDialogKeepsTheOldSize) {
  Then(Mouse(599, 300));
  Wait(1);
  Then([](InputState& in) { in.wheel += 20; });
  // Closing the window while the dialog is open ends the program. The settings file then holds the
  // same bytes as after a plain quit, so the rolled size was not kept.
  Then([](InputState& in) { in.closeRequested = true; });
  EXPECT_TRUE(ended([] { RunMenuCommand(kMenuPreviewSize); }));
  std::ifstream in(SettingsPath, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\xC8\0\0\0", 4));
}

}  // namespace
