// lumora-batch's chains, recipes, runs over many files and contact sheet, run in process.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "codec/picture_files.h"
#include "tests/unit/hostile_files.h"
#include "tools/batch_cli.h"
#include "tools/batch_filters.h"
#include "tools/contact_sheet.h"
#include "tools/recipe.h"
#include "tests/batch_support.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes through a stream buffer iterator; a file that cannot be opened
// gives no bytes rather than failing.
hostile::Bytes ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return hostile::Bytes(std::istreambuf_iterator<char>(f), {});
}

// The temporary stream closes at the end of this statement, so the file is complete on disk before
// the next line reads or runs on it.
void WriteFile(const std::string& path, const hostile::Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// Each test gets a fresh folder, removed again afterwards; f.png, a 23 by 17 picture, is the
// common input of most cases.
class BatchRecipe : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes running at the same time from sharing
    // files.
    dir_ = fs::path(::testing::TempDir()) / ("lumora_recipe_" + std::to_string(getpid()));
    // Clears what an earlier run that was killed before TearDown may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Its 23 by 17 size is what the recorded recipes below start with as 'picture width=23
    // height=17'.
    ASSERT_TRUE(SavePixmapAsPNG(Picture(23, 17), Path("f.png"), 5));
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Keeps the whole run in last_, so a test can check its messages on err and out after the
  // status.
  int Batch(const std::vector<std::string>& args) {
    last_ = RunBatchCommand(args);
    return last_.status;
  }

  // Asymmetric colours and a varying alpha: flips, swaps and a lost alpha all show.
  static PixmapPtr Picture(int w, int h) {
    PixmapPtr p = NewPixmap(w, h, kARGB32);
    // Alpha runs from 255 down to 166 and never reaches zero; at (1, 0) the pixel is alpha 254,
    // red 11, green 0, blue 40, that is 0xFE0B0028.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        WritePixel(p, x, y, uint32_t(255 - (x + 2 * y) % 90) << 24 | uint32_t(x * 11 % 256) << 16 | uint32_t(y * 15 % 256) << 8 | 40);
    return p;
  }

  // This test's own folder, made in SetUp.
  fs::path dir_;
  // The result of the last Batch call: status, out and err.
  BatchRun last_;
};

// Every case must end with usage status 2, the expected message on err, no output file and no -o
// folder.
TEST_F(BatchRecipe, BadRecipesAndChainsAreRefusedAndNothingIsWritten) {
  // This file's recipe names blur, so reading it through the file must fail the same way as the
  // text in the first case.
  ASSERT_TRUE(SavePixmapAsPNG(Picture(5, 5), Path("unknown.png"), 5, "picture width=5 height=5 | blur radius=2"));
  ASSERT_TRUE(SavePixmapAsPNG(Picture(5, 5), Path("plain.png"), 5));
  // Opening a FIFO for reading waits for a writer, so the recipe reader has to refuse it as not a
  // regular file before opening it.
  ASSERT_EQ(mkfifo(Path("pipe.png").c_str(), 0600), 0);  // would block a reader that waits for a writer
  // A chunk whose stated length is far larger than the bytes that follow it; the reader must call
  // the file damaged rather than try to allocate that much.
  WriteFile(Path("claims-2gb.png"), hostile::PngWithHugeChunk("tEXt", 0x7FFFFFF0u));
  // 4 << 20 is 4194304 spaces; compressed they take little room in the file, but inflated they
  // pass the longest recipe the reader accepts.
  WriteFile(Path("inflates-4mb.png"), hostile::WithChunks(ReadFile(Path("plain.png")), {hostile::ZText(kRecipeKey, std::string(4 << 20, ' '))}));
  std::string chain = "picture width=5 height=5";
  // With the picture step this makes 257 filters, one more than a chain runs.
  for (int i = 0; i < 257; ++i) chain += " | rgb-permutation";
  ASSERT_TRUE(SavePixmapAsPNG(Picture(5, 5), Path("long-chain.png"), 5, chain));
  const std::string in = Path("f.png"), out = Path("out.png");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--recipe", "swirl strength=45 | blur", in, out}, "unknown filter 'blur'"},
      {{"--recipe", Path("unknown.png"), in, out}, "unknown filter 'blur'"},
      {{"--recipe", "swirl radius=3 | mirror-axis", in, out}, "unknown parameter 'radius' for swirl"},
      {{"--recipe", "mirror-axis | swirl strength=500", in, out}, "out of range"},
      {{"--recipe", "swirl | ", in, out}, "a filter must stand before and after every '|'"},
      {{"--recipe", "swirl | picture width=3 height=3", in, out}, "the picture step can only come first"},
      {{"--recipe", "picture width=0 height=3 | swirl", in, out}, "must be a whole number"},
      {{"--recipe", "picture width=4 | swirl", in, out}, "needs both"},
      {{"--recipe", "texture file=\"a b", in, out}, "not closed"},
      {{"--recipe", "", in, out}, "the recipe is empty"},
      {{"--recipe", Path("plain.png"), in, out}, "carries no lumora-batch recipe"},
      {{"--recipe", Path("missing.png"), in, out}, "': No such file or directory"},
      {{"--recipe", dir_.string(), in, out}, "': Is a directory"},
      {{"--recipe", Path("pipe.png"), in, out}, "': not a regular file"},
      {{"--recipe", Path("claims-2gb.png"), in, out}, "': a damaged PNG picture"},
      {{"--recipe", Path("inflates-4mb.png"), in, out}, "': a recipe longer than any lumora-batch reads"},
      {{"--recipe", Path("long-chain.png"), in, out}, "the chain holds 257 filters, more than the 256 it runs"},
      {{"--recipe", "swirl strength=\x1b]0;title\x07\x1b[2J", in, out}, "'\\x1b]0;title\\x07\\x1b[2J' is not a number"},
      {{"--recipe", "swirl strength=" + std::string(1 << 20, '7'), in, out}, "'... (1048576 bytes) is not a number"},
      {{"--recipe", "swirl \xc2\x9b=1", in, out}, "unknown parameter '\\xc2\\x9b' for swirl"},
      {{"swirl", "|", in, out}, "a filter must stand before and after every '|'"},
      {{"swirl", "|", "mirror", in, out}, "unknown filter 'mirror'"},
      {{"swirl", "strength=45", "|", "mirror-axis", "falloff=3", in, out}, "unknown parameter 'falloff' for mirror-axis"},
      {{"swirl", in, Path("a.png"), "-o", Path("dir"), "--format", "gif"}, "--format takes png, jpeg, webp or tiff"},
  };
  for (const Case& c : cases) {
    // Status 2 is a usage error, nothing done; args[1] names the failing case in the message
    // because it is the recipe text or its first parameter.
    EXPECT_EQ(Batch(c.args), 2) << c.args[1];
    EXPECT_NE(last_.err.find(c.message), std::string::npos) << c.args[1] << "\n" << last_.err;
    // Nothing from the command or the file reaches the terminal as a control sequence, nor whole.
    EXPECT_EQ(last_.err.find_first_of("\x07\x1b"), std::string::npos) << last_.err;
    // The 1 MiB number must be cut short in its message, shown as its length in bytes.
    EXPECT_LT(last_.err.size(), 1000u);
    EXPECT_FALSE(fs::exists(out));
    // The -o folder of the --format case must not be made when the command is refused.
    EXPECT_FALSE(fs::exists(Path("dir")));
  }
}

// The recipe reader skips what is not its own chunk unread and stops at the first recipe; the
// longest chain it runs is kMaxChainSteps filters.
TEST_F(BatchRecipe, RecipesAreFoundPastOtherTextAndUpToTheLongestChain) {
  // 250 chunks of 4 MiB each would inflate to about 1 GB if the reader read them.
  std::vector<hostile::Bytes> noise(250, hostile::ZText("Comment", std::string(4 << 20, 'x')));
  noise.push_back(hostile::PngChunk("tEXt", std::string(kRecipeKey) + '\0' + "swirl strength=10"));
  // A second recipe after the first; only the first is returned.
  noise.push_back(hostile::PngChunk("tEXt", std::string(kRecipeKey) + '\0' + "swirl strength=20"));
  WriteFile(Path("noisy.png"), hostile::WithChunks(ReadFile(Path("f.png")), noise));
  EXPECT_EQ(ReadPictureRecipe(Path("noisy.png")), "swirl strength=10");
  // An empty LastFileError means the read recorded no error.
  EXPECT_EQ(LastFileError(), "");
  ASSERT_EQ(Batch({"--recipe", Path("noisy.png"), Path("f.png"), Path("noisy-out.png")}), 0) << last_.err;

  std::string chain = "picture width=23 height=17";
  // The angles cycle through 0 to 89 so the steps are not all the same.
  for (size_t i = 0; i < kMaxChainSteps; ++i) chain += " | mirror-axis angle=" + std::to_string(i % 90);
  ASSERT_EQ(Batch({"--recipe", chain, Path("f.png"), Path("longest.jpg")}), 0) << last_.err;
  const std::string longest = ReadPictureRecipe(Path("longest.jpg"));
  // The picture step plus kMaxChainSteps filters are joined by exactly kMaxChainSteps bars.
  EXPECT_EQ(size_t(std::count(longest.begin(), longest.end(), '|')), kMaxChainSteps);
}

TEST_F(BatchRecipe, AChainFeedsEachFilterThePreviousResultAndRecordsWhatItDid) {
  ASSERT_EQ(Batch({"swirl", "strength=-45.5", "falloff=7", Path("f.png"), Path("one.png")}), 0) << last_.err;
  ASSERT_EQ(Batch({"mirror-axis", "angle=33.25", Path("one.png"), Path("two.png")}), 0) << last_.err;
  // The chained run must give the same pixels as the two separate runs above, one after the other.
  ASSERT_EQ(Batch({"swirl", "strength=-45.5", "falloff=7", "|", "mirror-axis", "angle=33.25", Path("f.png"),
                   Path("chain.png")}),
            0)
      << last_.err;
  EXPECT_EQ(DifferentPixels(LoadPixmap(Path("chain.png")), LoadPixmap(Path("two.png"))), 0);
  const std::string recipe = ReadPictureRecipe(Path("chain.png"));
  // The defaults filled in for the 23 by 17 picture are centre 11 and 8, that is (23 - 1) / 2 and
  // (17 - 1) / 2.
  EXPECT_EQ(recipe,
            "picture width=23 height=17 | swirl centerx=11 centery=8 strength=-45.5 falloff=7 | "
            "mirror-axis centerx=11 centery=8 angle=33.25");
  // The recorded line repeats the run exactly, into JPEG too.
  ASSERT_EQ(Batch({"--recipe", Path("chain.png"), Path("f.png"), Path("replay.png")}), 0) << last_.err;
  EXPECT_EQ(DifferentPixels(LoadPixmap(Path("replay.png")), LoadPixmap(Path("chain.png"))), 0);
  // The recipe as text, written into JPEG, must come back as the same line from the JPEG comment.
  ASSERT_EQ(Batch({"--recipe", recipe, Path("f.png"), Path("replay.jpg")}), 0) << last_.err;
  EXPECT_EQ(ReadPictureRecipe(Path("replay.jpg")), recipe);
}

TEST_F(BatchRecipe, PositionsScaleWithAPictureOfAnotherSize) {
  ASSERT_TRUE(SavePixmapAsPNG(Picture(46, 34), Path("big.png"), 5));
  // (x + 0.5) * 46 / 23 - 0.5: 4 -> 8.5 -> 9 and 8 -> 16.5 -> 17 (halves round up); 30 -> 60.5 -> 61.
  ASSERT_EQ(Batch({"--recipe", "picture width=23 height=17 | swirl centerx=4 centery=8 strength=60 | mirror-axis centerx=30 angle=90",
                   Path("big.png"), Path("scaled.png")}),
            0)
      << last_.err;
  // mirror-axis's centery, not given in the recipe, is the default of the 46 by 34 picture; had
  // the default 8 of the 23 by 17 picture been scaled, it would read 17.
  EXPECT_EQ(ReadPictureRecipe(Path("scaled.png")),
            "picture width=46 height=34 | swirl centerx=9 centery=17 strength=60 falloff=10 | "
            "mirror-axis centerx=61 centery=16 angle=90");
  // A direct run with the scaled values must give the same pixels as the recipe run.
  ASSERT_EQ(Batch({"swirl", "centerx=9", "centery=17", "strength=60", "|", "mirror-axis", "centerx=61", "angle=90",
                   Path("big.png"), Path("direct.png")}),
            0);
  EXPECT_EQ(DifferentPixels(LoadPixmap(Path("scaled.png")), LoadPixmap(Path("direct.png"))), 0);
  // Without the picture step the positions are taken as they are.
  ASSERT_EQ(Batch({"--recipe", "swirl centerx=4 centery=8", Path("big.png"), Path("asis.png")}), 0);
  // Without a picture step, 4 and 8 stay as given on the 46 by 34 picture.
  EXPECT_NE(ReadPictureRecipe(Path("asis.png")).find("swirl centerx=4 centery=8 "), std::string::npos);
}

TEST_F(BatchRecipe, ManyFilesGoOnPastAFailureAndReportIt) {
  ASSERT_TRUE(SavePixmapAsJPEG(Picture(30, 20), Path("b.jpg"), 90));
  // A text file with a picture's extension, so decoding it fails.
  std::ofstream(Path("broken.jpg")) << "not a picture";
  const std::vector<std::string> inputs = {Path("f.png"), Path("broken.jpg"), Path("b.jpg")};
  std::vector<std::string> args = {"swirl", "strength=45"};
  args.insert(args.end(), inputs.begin(), inputs.end());
  args.insert(args.end(), {"-o", Path("out")});
  // Status 1: one file failed while the others were written.
  EXPECT_EQ(Batch(args), 1);
  EXPECT_NE(last_.err.find("cannot read the picture '" + Path("broken.jpg") + "'"), std::string::npos) << last_.err;
  EXPECT_NE(last_.err.find("2 of 3 pictures written"), std::string::npos) << last_.err;
  // A file that fails leaves no output behind.
  EXPECT_FALSE(fs::exists(Path("out/broken.jpg")));
  // Each output is what a run on that file alone gives, in the input's format.
  ASSERT_EQ(Batch({"swirl", "strength=45", Path("b.jpg"), Path("single.jpg")}), 0);
  EXPECT_EQ(DifferentPixels(LoadPixmap(Path("out/b.jpg")), LoadPixmap(Path("single.jpg"))), 0);
  // f.png gets a PNG output because the input's own format is kept when --format is not given.
  EXPECT_EQ(DifferentPixels(LoadPixmap(Path("out/f.png")), [&] {
              Batch({"swirl", "strength=45", Path("f.png"), Path("single.png")});
              return LoadPixmap(Path("single.png"));
            }()),
            0);

  // --format names the outputs by it; all written: status 0 and a summary.
  EXPECT_EQ(Batch({"mirror-axis", Path("b.jpg"), Path("f.png"), "-o", Path("png"), "--format", "png"}), 0) << last_.err;
  // When every file is written, the summary goes to standard output.
  EXPECT_NE(last_.out.find("2 of 2 pictures written"), std::string::npos);
  EXPECT_TRUE(fs::exists(Path("png/b.png")));
  EXPECT_TRUE(fs::exists(Path("png/f.png")));
  // Two inputs meeting in one output name, or a result over its input: refused before any work.
  fs::create_directories(Path("sub"));
  fs::copy_file(Path("f.png"), Path("sub/f.png"));
  // f.png and sub/f.png would both become same/f.png, so the run is refused with status 2 and the
  // folder is never made.
  EXPECT_EQ(Batch({"swirl", Path("f.png"), Path("sub/f.png"), "-o", Path("same")}), 2);
  EXPECT_NE(last_.err.find("would both be written to"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("same")));
  // With -o set to the input's own folder, f.png would be written over itself.
  EXPECT_EQ(Batch({"swirl", Path("f.png"), "-o", dir_.string()}), 2);
  EXPECT_NE(last_.err.find("would be overwritten by its own result"), std::string::npos);
}

TEST_F(BatchRecipe, ContactSheetShowsEveryFilterWithBothNames) {
  // Every cell of the filter list is declared once, with its label.
  for (int cell = 0; cell < 13; ++cell) {
    int declared = 0;
    for (const BatchFilter& f : BatchFilters())
      if (f.cell == cell) declared += !f.label.empty() && f.dialog != nullptr;
    EXPECT_EQ(declared, 1) << "cell " << cell;
  }
  PixmapPtr opaque = Picture(23, 17);  // opaque: the tiles then show the results unblended
  // Setting the alpha byte to 255 makes every pixel opaque.
  for (uint32_t& v : opaque->px) v |= 0xFF000000u;
  ASSERT_TRUE(SavePixmapAsPNG(opaque, Path("opaque.png"), 5));
  ASSERT_EQ(Batch({"--contact-sheet", Path("opaque.png"), Path("sheet.png")}), 0) << last_.err;
  const PixmapPtr sheet = LoadPixmap(Path("sheet.png"));
  ASSERT_TRUE(sheet);
  // Each tile: the filter's own result at its start values, in the order of the filter list, with
  // a caption under it; the tiles stand on one line, as high as the highest.
  std::vector<PixmapPtr> expected = {LoadPixmap(Path("opaque.png"))};
  for (const char* name : {"mirror-axis", "rotation-mirror", "axis-distortion", "two-axes-distortion", "concentric",
                           "swirl", "double-swirl", "pixel-manipulation", "texture", "perspective",
                           "partial-toning", "rgb-permutation", "color-reduction"})
    if (const BatchFilter* f = FindBatchFilter(name)) {
      Chain chain;
      // A step with no values runs the filter at its start values.
      chain.steps.push_back({f, {}});
      expected.push_back(RunChain(chain, expected[0]));
    }
  // One tile per filter plus one for the input.
  ASSERT_EQ(expected.size(), BatchFilters().size() + 1);
  int boxH = 0;
  for (const PixmapPtr& e : expected) boxH = std::max(boxH, PixmapH(e));
  // At most 4 columns; rows round up, so 14 tiles give (14 + 3) / 4 = 4 rows of up to 4 tiles.
  const int tiles = int(expected.size()), columns = std::min(4, tiles), rows = (tiles + 3) / 4;
  // A 16-pixel margin plus 256 pixels per column: 4 columns give 1040.
  EXPECT_EQ(PixmapW(sheet), 16 + columns * 256);
  // Each row is as high as the highest tile, plus 40 for the caption and a 16-pixel gap.
  EXPECT_EQ(PixmapH(sheet), 16 + rows * (boxH + 40 + 16));
  for (int i = 0; i < tiles; ++i) {
    const PixmapPtr& e = expected[size_t(i)];
    // A tile is centred in a 240-pixel cell; a 23-pixel-wide tile starts (240 - 23) / 2 = 108
    // pixels in.
    const int cellLeft = 16 + i % 4 * 256, left = cellLeft + (240 - PixmapW(e)) / 2;
    // Tiles stand on the bottom of the row's box, so a shorter tile starts lower.
    const int top = 16 + i / 4 * (boxH + 56) + boxH - PixmapH(e);
    // Samples every 4th row and 5th column, and compares only the opaque pixels, which the sheet
    // shows unchanged.
    for (int y = 0; y < PixmapH(e); y += 4)
      for (int x = 0; x < PixmapW(e); x += 5)
        if (ReadPixel(e, x, y) >> 24 == 255) {
          EXPECT_EQ(ReadPixel(sheet, left + x, top + y), ReadPixel(e, x, y)) << i;
        }
    int bright = 0;
    for (int cy = top + PixmapH(e); cy < top + PixmapH(e) + 40; ++cy)
      for (int cx = cellLeft; cx < cellLeft + 240; ++cx) bright += (ReadPixel(sheet, cx, cy) >> 8 & 255) > 160;
    EXPECT_GT(bright, 40) << "no caption under tile " << i;
  }
}

}  // namespace

namespace {

// Numbers as --help describes them: an optional minus sign, digits, an optional fraction and
// exponent; nothing that strtod would also take.
TEST(RecipeNumbers, OnlyTheDocumentedFormIsANumber) {
  const BatchFilter& swirl = *FindBatchFilter("swirl");
  struct Case {
    std::string text;
    // NAN marks a text that must be refused; isnan tells these cases apart.
    double value;  // NAN: refused
  } cases[] = {
      {"-12", -12},      {"0.5", 0.5},     {"1.5e-06", 1.5e-06}, {"2E1", 20},       {"-0", 0},
      {"7e+01", 70},     {"0x1e", NAN},    {" 5", NAN},          {"5 ", NAN},       {"+5", NAN},
      {".5", NAN},       {"5.", NAN},      {"1e", NAN},          {"--5", NAN},      {"inf", NAN},
      {"nan", NAN},      {"1,5", NAN},     {std::string("5\0abc", 5), NAN},
  };
  for (const Case& c : cases) {
    BatchValues given;
    const ParseError error = ParseValues(swirl, {"strength=" + c.text}, given);
    if (std::isnan(c.value)) {
      ASSERT_TRUE(error) << c.text;
      EXPECT_NE(error->find("is not a number"), std::string::npos) << *error;
    } else {
      ASSERT_FALSE(error) << c.text << ": " << *error;
      // -0 passes because -0.0 compares equal to 0.
      EXPECT_EQ(given.at("strength"), c.value) << c.text;
    }
  }
}

// Texts of every kind survive the files and the recipe line: UTF-8 (a PNG then needs iTXt), and
// values with spaces, bars, quotes and backslashes.
TEST(RecipeText, SurvivesFilesAndQuoting) {
  // Its own folder, since this test has no fixture.
  const fs::path dir = fs::path(::testing::TempDir()) / ("lumora_recipe_text_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const PixmapPtr p = NewPixmap(3, 2, kARGB32);
  for (const std::string& text : {std::string("swirl strength=45 | mirror-axis angle=0"),
                                 std::string("texture file=\"Bäume | Wiese.png\"")}) {
    ASSERT_TRUE(SavePixmapAsPNG(p, (dir / "t.png").string(), 5, text));
    ASSERT_TRUE(SavePixmapAsJPEG(p, (dir / "t.jpg").string(), 75, text));
    EXPECT_EQ(ReadPictureRecipe((dir / "t.png").string()), text);
    EXPECT_EQ(ReadPictureRecipe((dir / "t.jpg").string()), text);
  }
  fs::remove_all(dir);

  // A filter made only for this test, with a text parameter and a number parameter.
  const BatchFilter filter{"paint", "test", {TextParam("file", "a path", "none"), {"size", "a number", false, 0, 10}}, {}};
  BatchValues values;
  // Quotes, a bar and a backslash, which StepText has to quote or escape so that SplitRecipe keeps
  // the value as one word.
  values.texts["file"] = "a \"b\" | c\\d";
  values["size"] = double(0.1f);  // a float's value needs all its digits
  std::vector<std::string> words;
  // Expected words: the filter name, then file=... and size=....
  ASSERT_FALSE(SplitRecipe(StepText(filter, values), words));
  ASSERT_EQ(words.size(), 3u) << StepText(filter, values);
  EXPECT_EQ(words[0], "paint");
  BatchValues read;
  ASSERT_FALSE(ParseValues(filter, {words.begin() + 1, words.end()}, read));
  EXPECT_EQ(read.texts, values.texts);
  // Exact equality: the float's value as a double, 0.100000001490116..., only survives if StepText
  // writes all its significant digits.
  EXPECT_EQ(read.at("size"), values.at("size"));
}

}  // namespace
