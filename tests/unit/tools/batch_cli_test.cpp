// lumora-batch as a user runs it: the built program, its exit status, its messages and its files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "codec/picture_files.h"
#include "document/planes.h"
#include "filters/mirror_axis.h"
#include "filters/render.h"
#include "filters/swirl_lanes.h"
#include "tests/batch_support.h"
#include "tests/unit/hostile_files.h"

namespace fs = std::filesystem;

namespace {

class BatchCli : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = BuildFolder() / "lumora-batch";
    ASSERT_TRUE(fs::exists(program_)) << "build the lumora-batch target first";
    dir_ = fs::path(::testing::TempDir()) / ("lumora_batch_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(SavePixmapAsPNG(FPicture(), Path("f.png"), 5));
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // `shell` runs before the program in the same shell, to limit it.
  BatchRun Batch(const std::string& args, const std::string& shell = "") const { return RunBatchProgram(args, shell); }

  // An odd-sized "F", red on blue, with a half-transparent corner: flips, off-by-ones, channel
  // swaps and a lost alpha all show.
  static PixmapPtr FPicture() {
    PixmapPtr p = NewPixmap(23, 17, kARGB32);
    ClearPixels(p, 0xFF0000FF);
    for (int y = 2; y < 15; ++y)
      for (int x = 4; x < 7; ++x) WritePixel(p, x, y, 0xFFFF0000);
    for (int x = 7; x < 18; ++x)
      for (int y = 2; y < 5; ++y) WritePixel(p, x, y, 0xFFFF0000);
    for (int x = 7; x < 14; ++x)
      for (int y = 8; y < 10; ++y) WritePixel(p, x, y, 0xFFFF0000);
    WritePixel(p, 22, 16, 0x8000FF00);
    return p;
  }

  fs::path program_, dir_;
};

// The pixmap the dialog's apply step gives for the same planes and parameters.
template <class PixelFn>
PixmapPtr InProcess(PixelFn&& pixel, const Planes& planes) {
  return RenderFull(planes.maxX, planes.maxY, pixel, {ReplacedPlanes::kAll, 1, {}}).pixmap;
}
}  // namespace

TEST_F(BatchCli, RejectsBadCommandsWithAMessageAndNoOutput) {
  const std::string in = Path("f.png"), out = Path("out.png");
  std::ofstream(Path("text.jpg")) << "not a picture";
  std::ofstream(Path("plainfile")) << "x";
  ASSERT_TRUE(SavePixmapAsJPEG(FPicture(), Path("cut.jpg"), 90));
  fs::resize_file(Path("cut.jpg"), fs::file_size(Path("cut.jpg")) / 2);
  ASSERT_EQ(mkfifo(Path("pipe.png").c_str(), 0600), 0);
  struct Case {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"", 2, "Usage"},
      {"swirl " + in, 2, "Usage"},
      {"blur " + in + " " + out, 2, "unknown filter 'blur'"},
      {"swirl radius=3 " + in + " " + out, 2, "unknown parameter 'radius'"},
      {"swirl strength=abc " + in + " " + out, 2, "'abc' is not a number"},
      {"swirl strength= " + in + " " + out, 2, "is not a number"},
      {"swirl strength=nan " + in + " " + out, 2, "is not a number"},
      {"swirl strength=150 " + in + " " + out, 2, "out of range"},
      {"swirl falloff=0 " + in + " " + out, 2, "out of range"},
      {"swirl falloff=2.5 " + in + " " + out, 2, "not a whole number"},
      {"swirl falloff=3 falloff=4 " + in + " " + out, 2, "given twice"},
      {"mirror-axis angle " + in + " " + out, 2, "expected name=value"},
      {"mirror-axis angle=-1 " + in + " " + out, 2, "out of range"},
      {"swirl " + in + " " + Path("out.gif"), 2, "must end in .png, .jpg, .jpeg, .webp, .tif or .tiff"},
      {"swirl " + in + " " + Path("out"), 2, "must end in"},
      {"swirl " + Path("missing.png") + " " + out, 1,
       "cannot read the picture '" + Path("missing.png") + "': No such file or directory"},
      {"swirl " + Path("text.jpg") + " " + out, 1, "': not a picture it reads (JPEG, PNG, BMP, WebP, TIFF, HEIC or AVIF)"},
      {"swirl " + dir_.string() + " " + out, 1, "': Is a directory"},
      {"swirl " + in + " " + Path("plainfile") + "/out.png", 1, "cannot write '" + Path("plainfile") + "/out.png': Not a directory"},
      {"--help blur", 2, "unknown filter 'blur'"},
      {"swirl " + Path("cut.jpg") + " " + Path("out.jpg"), 1,
       "cannot read the picture '" + Path("cut.jpg") + "': a damaged JPEG picture"},
      {"swirl " + in + " " + Path("pipe.png"), 1, "cannot write '" + Path("pipe.png") + "': not a regular file"},
      {"texture file=" + Path("missing.png") + " " + in + " " + out, 1,
       "cannot read the texture '" + Path("missing.png") + "': No such file or directory"},
      {"--contact-sheet " + Path("missing.png") + " " + out, 1,
       "cannot read the picture '" + Path("missing.png") + "': No such file or directory"},
      {"--contact-sheet " + in + " " + Path("pipe.png"), 1, "cannot write '" + Path("pipe.png") + "': not a regular file"},
  };
  for (const Case& c : cases) {
    BatchRun r = Batch(c.args, "timeout 60 ");  // a write into the pipe would wait for a reader
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_FALSE(fs::exists(out)) << c.args;
  }
}

// Ctrl-C or SIGTERM while a picture is being written: its hidden temporary file goes too, and
// the signal still ends the program.
TEST_F(BatchCli, ASignalLeavesNoTemporaryFileBehind) {
  const hostile::Bytes big = hostile::Jpeg(4000, 3000, false);
  std::ofstream(Path("big.jpg"), std::ios::binary).write(reinterpret_cast<const char*>(big.data()), long(big.size()));
  for (int signal : {SIGINT, SIGTERM}) {
    const pid_t pid = fork();
    if (pid == 0) {
      // A shell starts background jobs with SIGINT ignored, and the program keeps a signal that
      // was ignored when it started (as under nohup): the test means the signal of a terminal.
      ::signal(SIGINT, SIG_DFL);
      ::signal(SIGTERM, SIG_DFL);
      execl(program_.c_str(), "lumora-batch", "swirl", Path("big.jpg").c_str(), Path("out.jpg").c_str(), nullptr);
      _exit(127);
    }
    auto temporary = [&] {
      for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().starts_with(".out.jpg.")) return true;
      return false;
    };
    bool seen = false;
    for (int i = 0; i < 60000 && !(seen = temporary()); ++i) usleep(500);
    ASSERT_TRUE(seen) << "the program never began to write";
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_FALSE(temporary());
    EXPECT_FALSE(fs::exists(Path("out.jpg")));
  }
}

// A full disk (here: a file size limit) while writing over an existing output keeps that output.
TEST_F(BatchCli, FailedWriteSaysWhyAndKeepsTheOldOutput) {
  PixmapPtr noise = NewPixmap(200, 150, kRGB24);
  uint32_t seed = 7;
  for (uint32_t& px : noise->px) px = 0xFF000000u | ((seed = seed * 1103515245u + 12345u) >> 8);
  ASSERT_TRUE(SavePixmapAsPNG(noise, Path("noise.png"), 5));
  for (const char* name : {"old.png", "old.jpg"}) {
    std::ofstream(Path(name)) << "the old result";
    BatchRun r = Batch("swirl " + Path("noise.png") + " " + Path(name), "trap '' XFSZ; ulimit -f 1; exec ");
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_NE(r.err.find("cannot write '" + Path(name) + "': File too large"), std::string::npos) << r.err;
    EXPECT_EQ(FileText(Path(name)), "the old result") << name;
  }
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// Every filter takes each parameter's exact minimum and maximum as --help states them (each
// choice's first and last word, each colour's ends), all at once.
TEST_F(BatchCli, AcceptsTheExactEndsOfEveryRange) {
  std::vector<std::string> filters;
  std::istringstream all(Batch("--help").out);
  bool listing = false;
  for (std::string line; std::getline(all, line);) {
    if (line == "Filters:") listing = true;
    else if (listing && line.starts_with("  ")) filters.push_back(line.substr(2, line.find(' ', 2) - 2));
    else if (listing) break;
  }
  ASSERT_GE(filters.size(), 2u);
  for (const std::string& filter : filters) {
    std::string ends[2] = {filter, filter};  // all minima, all maxima
    std::istringstream help(Batch("--help " + filter).out);
    for (std::string line; std::getline(help, line);) {
      if (!line.starts_with("  ")) continue;
      const std::string name = line.substr(2, line.find(' ', 2) - 2);
      const size_t to = line.find(", default"), from = line.rfind("; ", to) + 2;
      std::string range = line.substr(from, to - from);
      std::string low, high;
      if (range.starts_with("whole number ")) range = range.substr(13);
      if (const size_t dots = range.find(" .. "); range.starts_with("R,G,B")) {
        low = "0,0,0", high = "255,255,255";
      } else if (dots != std::string::npos) {
        low = range.substr(0, dots), high = range.substr(dots + 4);
      } else if (range != "text") {
        low = range.substr(0, range.find('|')), high = range.substr(range.rfind('|') + 1);
      } else {
        continue;
      }
      ends[0] += " " + name + "=" + low;
      ends[1] += " " + name + "=" + high;
    }
    for (const std::string& args : ends) {
      const BatchRun r = Batch(args + " " + Path("f.png") + " " + Path("ends.png"));
      // Parameters that exclude each other (a sand seed with a mosaic) may refuse the whole
      // set, but never for a value at its end.
      for (const char* refusal : {"out of range", "is not a", "is none of"})
        EXPECT_EQ(r.err.find(refusal), std::string::npos) << args << "\n" << r.err;
      if (r.err.find("does not apply") == std::string::npos && r.err.find("not both") == std::string::npos) {
        EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
        EXPECT_TRUE(LoadPixmap(Path("ends.png"))) << args;
      }
      fs::remove(Path("ends.png"));
    }
  }
}

TEST_F(BatchCli, HelpListsFiltersAndTheirParameters) {
  BatchRun all = Batch("--help");
  EXPECT_EQ(all.status, 0);
  EXPECT_NE(all.out.find("mirror-axis"), std::string::npos);
  EXPECT_NE(all.out.find("swirl"), std::string::npos);
  BatchRun swirl = Batch("--help swirl");
  EXPECT_EQ(swirl.status, 0);
  for (const char* name : {"centerx", "centery", "strength", "falloff"})
    EXPECT_NE(swirl.out.find(name), std::string::npos) << name;
  EXPECT_NE(swirl.out.find("default 30"), std::string::npos);
  EXPECT_NE(Batch("--help mirror-axis").out.find("default 270"), std::string::npos);
}

TEST_F(BatchCli, WithoutParametersGivesTheDialogsStartResult) {
  const Planes planes = PlanesFromPixmap(LoadPixmap(Path("f.png")));
  const PlanesView view = planes.View();

  ASSERT_EQ(Batch("mirror-axis " + Path("f.png") + " " + Path("m.png")).status, 0);
  const MirrorAxisMapping mirror = MakeMirrorAxisMapping(MirrorAxisStart(22, 16), 22, 16);
  PixmapPtr want = InProcess([&](int x, int y) { return MirrorAxisColour(mirror, view, float(x), float(y)); }, planes);
  PixmapPtr got = LoadPixmap(Path("m.png"));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->px, want->px);
  // The left half now shows the right half mirrored about column 11: the stem (columns 4..6) is
  // gone, and the top bar (up to column 17) reaches back to column 5 only.
  EXPECT_EQ(ReadPixel(got, 5, 12), 0xFF0000FFu);
  EXPECT_EQ(ReadPixel(got, 4, 3), 0xFF0000FFu);
  EXPECT_EQ(ReadPixel(got, 5, 3), 0xFFFF0000u);
  EXPECT_NE(got->px, LoadPixmap(Path("f.png"))->px);

  ASSERT_EQ(Batch("swirl " + Path("f.png") + " " + Path("s.png")).status, 0);
  const SwirlMapping swirl = MakeSwirlMapping(SwirlStart(22, 16), 22, 16, SwirlRadialStep(22, 16));
  want = InProcess([&](int x, int y) { return SwirlColour(swirl, view, float(x), float(y)); }, planes);
  got = LoadPixmap(Path("s.png"));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->px, want->px);
}

TEST_F(BatchCli, ParametersReachThePixelFunction) {
  const Planes planes = PlanesFromPixmap(LoadPixmap(Path("f.png")));
  const PlanesView view = planes.View();

  ASSERT_EQ(Batch("swirl centerx=5 centery=-4 strength=-45.5 falloff=3 " + Path("f.png") + " " + Path("s.png")).status, 0);
  const SwirlMapping swirl = MakeSwirlMapping({5, -4, -45.5f, 3}, 22, 16, SwirlRadialStep(22, 16));
  PixmapPtr want = InProcess([&](int x, int y) { return SwirlColour(swirl, view, float(x), float(y)); }, planes);
  EXPECT_EQ(LoadPixmap(Path("s.png"))->px, want->px);

  ASSERT_EQ(Batch("mirror-axis angle=33.3 centerx=20 " + Path("f.png") + " " + Path("M.PNG")).status, 0);
  const MirrorAxisMapping mirror = MakeMirrorAxisMapping({20, 8, 33.3f}, 22, 16);
  want = InProcess([&](int x, int y) { return MirrorAxisColour(mirror, view, float(x), float(y)); }, planes);
  EXPECT_EQ(LoadPixmap(Path("M.PNG"))->px, want->px);
}

TEST_F(BatchCli, WritesJpegAndReadsPicturesWithoutAlphaAsOpaque) {
  ASSERT_EQ(Batch("mirror-axis angle=90 " + Path("f.png") + " " + Path("m.JPEG")).status, 0);
  PixmapPtr jpeg = LoadPixmap(Path("m.JPEG"));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->w, 23);
  EXPECT_EQ(jpeg->h, 17);
  // Lossy, but red stays red and blue stays blue: the kept stem at column 5 and the mirrored
  // one at 22 - 5 = 17.
  for (int x : {5, 17}) {
    uint32_t p = ReadPixel(jpeg, x, 12);
    EXPECT_GT(int(p >> 16 & 0xFF), 180) << x;
    EXPECT_LT(int(p & 0xFF), 90) << x;
  }
  // A JPEG input has no alpha: every pixel of the PNG result is opaque.
  ASSERT_EQ(Batch("swirl " + Path("m.JPEG") + " " + Path("s.png")).status, 0);
  PixmapPtr png = LoadPixmap(Path("s.png"));
  ASSERT_TRUE(png);
  for (uint32_t p : png->px) ASSERT_EQ(p >> 24, 0xFFu);
}
