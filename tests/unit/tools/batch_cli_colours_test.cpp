// lumora-batch's colour filters as a user runs them: their help, and the random setting of the
// RGB permutation given by a seed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "codec/picture_files.h"
#include "filters/rgb_permutation.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "tests/batch_support.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty private folder and runs the built lumora-batch program with the given
// arguments.
class BatchColours : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each process gets its own folder, named by its pid, under the test temp directory; removing
    // it first clears anything left there before the folder is created anew.
    dir_ = fs::path(::testing::TempDir()) / ("lumora_batch_colours_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs lumora-batch with `args`; its status, and its standard output in `out`.
  int Batch(const std::string& args, std::string* out = nullptr) const {
    const BatchRun run = RunBatchProgram(args);
    // The text handed back joins standard output and standard error, so a help text on either
    // stream is found.
    if (out) *out = run.out + run.err;
    return run.status;
  }

  fs::path dir_;
};

TEST_F(BatchColours, HelpNamesEveryParameterWithItsDefault) {
  std::string help;
  // The help for each filter must name every parameter together with its range and default, as the
  // user reads them.
  ASSERT_EQ(Batch("--help color-reduction", &help), 0);
  for (const char* text : {"red-step ", "green-step ", "blue-step ", "whole number 1 .. 256, default 1",
                           "offset ", "0 .. 1, default 0"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
  ASSERT_EQ(Batch("--help rgb-permutation", &help), 0);
  for (const char* text : {"red ", "default 255,0,0", "green ", "default 0,255,0", "blue ", "default 0,0,255",
                           "invert-red ", "invert-green ", "invert-blue ", "random ", "default none"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
}

// random=SEED gives the setting the dialog draws after seeding the generator with SEED.
TEST_F(BatchColours, RandomSeedGivesTheDrawnSetting) {
  PixmapPtr p = NewPixmap(31, 17, kRGB24);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 31; ++x) WritePixel(p, x, y, 0xFF000000u | uint32_t(x * 8) << 16 | uint32_t(y * 15) << 8 | uint32_t(x * y));
  ASSERT_TRUE(SavePixmapAsPNG(p, Path("in.png"), 1));
  for (int seed : {7, 1234567}) {
    // The setting is drawn in process after seeding, then passed as three explicit weight triples
    // and three invert flags; the run given only random=SEED must match that run pixel for pixel.
    SeedRandom(seed);
    const RGBPermutationParams drawn = RandomRGBPermutation();
    std::string args = "rgb-permutation";
    const char* names[3] = {"red", "green", "blue"};
    for (size_t k = 0; k < 3; ++k) {
      args += std::string(" ") + names[k] + "=" + std::to_string(drawn.weights[k][0]) + "," +
              std::to_string(drawn.weights[k][1]) + "," + std::to_string(drawn.weights[k][2]);
      args += std::string(" invert-") + names[k] + "=" + std::to_string(int(drawn.invert[k]));
    }
    ASSERT_EQ(Batch(args + " " + Path("in.png") + " " + Path("given.png")), 0) << args;
    ASSERT_EQ(Batch("rgb-permutation random=" + std::to_string(seed) + " " + Path("in.png") + " " + Path("seeded.png")), 0);
    const PixmapPtr given = LoadPixmap(Path("given.png")), seeded = LoadPixmap(Path("seeded.png"));
    ASSERT_TRUE(given && seeded);
    EXPECT_EQ(given->px, seeded->px) << seed;
  }
  // SeedRandom and the draw changed the process's random state; resetting it keeps later tests
  // from starting in that state.
  ResetPlatform();
}

}  // namespace
