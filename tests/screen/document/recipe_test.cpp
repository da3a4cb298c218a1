// Recipes on the headless backend: what the window applied, saved with the picture, and repeated
// by lumora-batch to the same pixels.

#include "app/history.h"
#include "app/menu.h"
#include "codec/picture_files.h"
#include "document/recipe.h"
#include "tests/screen/screen_fixture.h"
#include "tools/batch_cli.h"
#include "tests/batch_support.h"

namespace {

class RecipeTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Odd-sized, with an alpha that varies, so a lost alpha or a swapped axis shows.
    original_ = MakeTestPicture(61, 43);
    for (int y = 0; y < 43; ++y)
      for (int x = 0; x < 61; ++x)
        WritePixel(original_, x, y, (ReadPixel(original_, x, y) & 0xFFFFFF) | uint32_t(255 - (x * 3 + y) % 200) << 24);
    original_->format = kARGB32;
    ASSERT_TRUE(SavePixmapAsPNG(original_, Path("original.png"), 5));
    StartLumora(LoadPixmap(Path("original.png")));
  }

  // Opens filter cell k, turns the wheel once over slider 3, applies.
  void ApplyWithSlider3(int k) {
    Wait(1);
    Then(Mouse(599, 200));
    Wait(1);
    Then([](InputState& in) { in.wheel += 1; });
    Wait(1);
    Tap(13);
    OpenFilter(k);
  }

  int Batch(const std::vector<std::string>& args) {
    last_ = RunBatchCommand(args);
    return last_.status;
  }

  PixmapPtr original_;
  BatchRun last_;
};

TEST_F(RecipeTest, TwoFiltersSavedFromTheWindowReplayToTheSamePixels) {
  ApplyWithSlider3(5);  // swirl
  ApplyWithSlider3(0);  // mirror axis, on the swirl's result
  ASSERT_EQ(LastResult, 2);
  const std::string recipe = RecipeText(ResultRecipes[2]);
  EXPECT_EQ(recipe.rfind("picture width=61 height=43 | swirl centerx=30 centery=21 strength=", 0), 0u) << recipe;
  EXPECT_NE(recipe.find(" | mirror-axis centerx=30 centery=21 angle="), std::string::npos) << recipe;

  B().fileAnswers = {Path("saved.png"), Path("saved.jpg")};
  RunMenuCommand(kMenuSave);
  RunMenuCommand(kMenuSave);
  ASSERT_TRUE(B().notifications.empty());
  EXPECT_EQ(ReadPictureRecipe(Path("saved.png")), recipe);
  EXPECT_EQ(ReadPictureRecipe(Path("saved.jpg")), recipe);

  // From the saved picture, and from the line as text: the window's pixels, alpha included.
  ASSERT_EQ(Batch({"--recipe", Path("saved.png"), Path("original.png"), Path("again.png")}), 0) << last_.err;
  ASSERT_EQ(Batch({"--recipe", recipe, Path("original.png"), Path("again.jpg")}), 0) << last_.err;
  const PixmapPtr again = LoadPixmap(Path("again.png"));
  EXPECT_EQ(DifferentPixels(again, ResultPixmaps[2]), 0);
  EXPECT_EQ(DifferentPixels(again, LoadPixmap(Path("saved.png"))), 0);
  EXPECT_EQ(DifferentPixels(LoadPixmap(Path("again.jpg")), LoadPixmap(Path("saved.jpg"))), 0);
  EXPECT_EQ(ReadPictureRecipe(Path("again.png")), recipe);  // what it did is what it was asked
}

TEST_F(RecipeTest, AResultExtendsTheChainOfTheResultItWasMadeFrom) {
  ApplyWithSlider3(5);
  ApplyWithSlider3(0);
  SelectResult(0);
  ApplyWithSlider3(0);  // mirror on the loaded picture, not on the newest result
  ASSERT_EQ(LastResult, 3);
  const std::string mirrored = RecipeText(ResultRecipes[3]);
  EXPECT_EQ(mirrored.find("swirl"), std::string::npos) << mirrored;
  EXPECT_EQ(mirrored.rfind("picture width=61 height=43 | mirror-axis ", 0), 0u) << mirrored;
  // The loaded picture has nothing to repeat and carries no recipe.
  SelectResult(0);
  B().fileAnswers = {Path("loaded.png")};
  RunMenuCommand(kMenuSave);
  EXPECT_EQ(ReadPictureRecipe(Path("loaded.png")), "");
  // Removing a result moves the recipes with their pictures.
  const std::string second = RecipeText(ResultRecipes[2]);
  SelectResult(1);
  RunMenuCommand(kMenuRemove);
  EXPECT_EQ(RecipeText(ResultRecipes[1]), second);
  EXPECT_EQ(RecipeText(ResultRecipes[2]), mirrored);
}

}  // namespace
