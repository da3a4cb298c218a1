// A picture file dropped on the window: loaded on the main screen as the load command loads it,
// refused with the load command's message when unreadable, ignored by a dialog.
#include <cstdio>

#include "app/history.h"
#include "codec/picture_files.h"
#include "tests/screen/screen_fixture.h"

namespace {

class DropTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // As in the menu tests, every test starts from a single 64x48 result 0.
    Start(64, 48);
  }
  static Step Drop(const std::string& path) {
    // The path is copied into the step, because the step runs later on the input of its own pass.
    return [=](InputState& in) { in.droppedFile = path; };
  }
};

TEST_F(DropTest, ADroppedPictureBecomesTheNewestCurrentResult) {
  const std::string path = Path("dropped.png");
  ASSERT_TRUE(SavePixmapAsPNG(MakeTestPicture(30, 20), path, 5));
  Then(Drop(path));
  Passes(2);
  EXPECT_EQ(LastResult, 1);
  EXPECT_EQ(CurrentResult, 1);
  EXPECT_EQ(PlanesResult, 1);
  EXPECT_EQ(MaxX, 29);
  EXPECT_EQ(ReadPixel(ResultPixmaps[1], 7, 3), TestPicturePixel(7, 3));
  EXPECT_TRUE(B().notifications.empty());
}

TEST_F(DropTest, AnUnreadableDropIsNamedAndKeepsTheHistory) {
  // Three failures are tried: text content, a missing file, and the test folder itself.
  for (const std::string& path : {Path("kein-bild.png"), Path("fehlt.png"), dir_.string()}) {
    if (path == Path("kein-bild.png")) {
      FILE* f = std::fopen(path.c_str(), "w");
      std::fputs("kein Bild", f);
      std::fclose(f);
    }
    B().notifications.clear();
    const PixmapPtr before = ResultPixmaps[0];
    Then(Drop(path));
    Passes(2);
    EXPECT_EQ(LastResult, 0) << path;
    EXPECT_EQ(CurrentResult, 0) << path;
    EXPECT_EQ(ResultPixmaps[0], before) << path;
    ASSERT_EQ(B().notifications.size(), 1u) << path;
    // The drop box must begin with the load command's message for the same path.
    EXPECT_EQ(B().notifications[0].rfind(UnreadablePictureMessage(path), 0), 0u) << path;
  }
}

TEST_F(DropTest, ADropOnADialogIsIgnoredThereAndAfterwards) {
  const std::string path = Path("dropped.png");
  ASSERT_TRUE(SavePixmapAsPNG(MakeTestPicture(30, 20), path, 5));
  // The steps queued here run inside the filter dialog that OpenFilter opens. Escape cancels that
  // dialog, and the passes afterwards show the drop is not replayed on the main screen.
  Wait(3);
  Then(Drop(path));
  Wait(3);
  Tap(kKeyEscape);
  OpenFilter(5);
  Passes(3);
  EXPECT_EQ(LastResult, 0);
  EXPECT_TRUE(B().notifications.empty());
}

}  // namespace
