// JPEG pictures filtered row by row while they are decoded: the same bytes as decoding the whole
// picture, filtering it and encoding it, and the same failures.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "codec/picture_files.h"
#include "codec/row_stream.h"
#include "filters/color_reduction.h"
#include "platform/platform.h"
#include "tests/batch_support.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A position-dependent change, so that rows handed over out of place would show.
uint32_t Change(int x, int y, uint32_t argb) { return argb ^ (uint32_t(x * 3 + y * 7) & 0xFFFFFF); }

class RowStream : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("lumora_rows_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // A JPEG of w x h with some structure.
  std::string Picture(int w, int h) {
    PixmapPtr p = NewPixmap(w, h, kRGB24);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) WritePixel(p, x, y, 0xFF000000u | uint32_t(x * 9) << 16 | uint32_t(y * 4) << 8 | uint32_t(x ^ y));
    const std::string path = Path("in" + std::to_string(w) + "x" + std::to_string(h) + ".jpg");
    EXPECT_TRUE(SavePixmapAsJPEG(p, path, 90));
    return path;
  }

  // The whole-picture path: decode, change every pixel, encode.
  std::string WholePicture(const std::string& in, uint32_t (*change)(int, int, uint32_t),
                           const std::string& recipe = {}) {
    PixmapPtr p = LoadPixmap(in);
    for (int y = 0; y < p->h; ++y)
      for (int x = 0; x < p->w; ++x) p->at(x, y) = change(x, y, p->at(x, y) | 0xFF000000u);
    const std::string out = Path("whole.jpg");
    EXPECT_TRUE(SavePixmapAsJPEG(p, out, 75, recipe));
    return Bytes(out);
  }

  static std::function<RowTransform(int, int)> Begin(int& w, int& h) {
    return [&w, &h](int width, int height) -> RowTransform {
      w = width;
      h = height;
      return [](int y, uint32_t* row, int n) {
        for (int x = 0; x < n; ++x) row[x] = Change(x, y, row[x]);
      };
    };
  }

  fs::path dir_;
};

TEST_F(RowStream, GivesTheBytesOfTheWholePicturePath) {
  // Sizes around the 128-row bands, and one of more bands than the ring holds, which its workers
  // may finish in any order.
  for (auto [w, h] : {std::pair{37, 23}, {1, 1}, {5, 100}, {64, 64}, {130, 17}, {3, 129}, {9, 1100}}) {
    const std::string in = Picture(w, h), out = Path("rows.jpg");
    int seenW = 0, seenH = 0;
    ASSERT_EQ(TransformJpegRows(in, out, 75, Begin(seenW, seenH)), RowStreamStatus::kDone) << w << "x" << h;
    EXPECT_EQ(seenW, w);
    EXPECT_EQ(seenH, h);
    EXPECT_EQ(Bytes(out), WholePicture(in, Change)) << w << "x" << h;
  }
}

TEST_F(RowStream, FailsLikeTheWholePicturePath) {
  const std::string in = Picture(200, 150);
  int w = 0, h = 0;
  // Not a JPEG, or no file: left to the whole-picture path, nothing written.
  PixmapPtr png = NewPixmap(4, 4, kRGB24);
  ASSERT_TRUE(SavePixmapAsPNG(png, Path("p.png"), 1));
  EXPECT_EQ(TransformJpegRows(Path("p.png"), Path("o1.jpg"), 75, Begin(w, h)), RowStreamStatus::kNotStreamable);
  EXPECT_EQ(TransformJpegRows(Path("none.jpg"), Path("o1.jpg"), 75, Begin(w, h)), RowStreamStatus::kNotStreamable);
  EXPECT_EQ(w, 0);
  EXPECT_FALSE(fs::exists(Path("o1.jpg")));
  // A picture that breaks off after its header: a read error, and no output left behind.
  const std::string bytes = Bytes(in);
  std::ofstream(Path("cut.jpg"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  ASSERT_FALSE(LoadPixmap(Path("cut.jpg")));
  EXPECT_EQ(TransformJpegRows(Path("cut.jpg"), Path("o2.jpg"), 75, Begin(w, h)), RowStreamStatus::kReadError);
  EXPECT_EQ(LastFileError(), "a damaged JPEG picture");
  EXPECT_FALSE(fs::exists(Path("o2.jpg")));
  // An output that cannot be written.
  EXPECT_EQ(TransformJpegRows(in, Path("no/such/dir.jpg"), 75, Begin(w, h)), RowStreamStatus::kWriteError);
  if (fs::exists("/dev/full")) {
    EXPECT_EQ(TransformJpegRows(in, "/dev/full", 75, Begin(w, h)), RowStreamStatus::kWriteError);
  }
}

// lumora-batch filters a JPEG with a colour filter through the row stream: the same bytes as
// the whole picture reduced and encoded.
TEST_F(RowStream, LumoraBatchColourFilterOnAJpeg) {
  const std::string in = Picture(301, 203), out = Path("batch.jpg");
  const BatchRun run = RunBatchProgram("color-reduction red-step=52 blue-step=3 offset=0.7 " + in + " " + out);
  ASSERT_EQ(run.status, 0) << run.err;
  static ColorReductionColour colour;
  colour = MakeColorReductionColour(MakeColorReduction({52, 1, 3}, 0.7f));
  const std::string recipe =
      "picture width=301 height=203 | color-reduction red-step=52 green-step=1 blue-step=3 offset=0.7";
  EXPECT_EQ(ReadPictureRecipe(out), recipe);
  EXPECT_EQ(Bytes(out), WholePicture(in, [](int x, int y, uint32_t c) { return colour(x, y, c); }, recipe));
}

// A window stream: output row y reads picture rows y and y + 9 (flipped left to right), so rows
// are worked out before the picture is complete, only once the rows they read are decoded.
TEST_F(RowStream, WindowGivesTheBytesOfTheWholePicturePath) {
  const auto window = [](int, int) {
    return RowWindow{[](int y) { return y + 9; },
                     [](int y, const Pixmap& picture, uint32_t* out) {
                       const int below = std::min(picture.h - 1, y + 9);
                       for (int x = 0; x < picture.w; ++x)
                         out[x] = (picture.at(picture.w - 1 - x, below) & 0xFF00FFu) |
                                  (picture.at(x, y) & 0xFF00u) | 0xFF000000u;
                     }};
  };
  for (auto [w, h] : {std::pair{37, 23}, {1, 1}, {64, 64}, {130, 17}, {11, 300}}) {
    const std::string in = Picture(w, h), out = Path("window.jpg");
    ASSERT_EQ(TransformJpegWindow(in, out, 75, window), RowStreamStatus::kDone) << w << "x" << h;
    PixmapPtr p = LoadPixmap(in), q = NewPixmap(w, h, kRGB24);
    for (int y = 0; y < h; ++y) window(w, h).row(y, *p, &q->at(0, y));
    ASSERT_TRUE(SavePixmapAsJPEG(q, Path("whole.jpg"), 75));
    EXPECT_EQ(Bytes(out), Bytes(Path("whole.jpg"))) << w << "x" << h;
  }
  const std::string bytes = Bytes(Picture(200, 150));
  std::ofstream(Path("cut.jpg"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  EXPECT_EQ(TransformJpegWindow(Path("cut.jpg"), Path("o.jpg"), 75, window), RowStreamStatus::kReadError);
  EXPECT_FALSE(fs::exists(Path("o.jpg")));
  EXPECT_EQ(TransformJpegWindow(Path("none.jpg"), Path("o.jpg"), 75, window), RowStreamStatus::kNotStreamable);
}

// A mapped stream: every output pixel one picture pixel, here mirrored left to right and taken
// from three rows further down, wrapping around. The sources come a few rows at a time with their
// mirror rows about a row inside the picture, above it, below it or none; the taller pictures
// span several strips of the encoder.
TEST_F(RowStream, MappedGivesTheBytesOfTheWholePicturePath) {
  struct Case {
    int w, h, mirrorRow;
  };
  const Case cases[] = {{37, 23, -1}, {1, 1, 0},     {64, 64, 32},    {130, 17, 16},
                        {3, 200, 199}, {300, 290, 90}, {300, 290, 250}, {50, 300, 400}};
  for (const Case& c : cases) {
    const auto source = [w = c.w, h = c.h](int x, int y) {
      return uint32_t((y * 3 + 1) % h) * uint32_t(w) + uint32_t(w - 1 - x);
    };
    const auto mapped = [&](int, int h) {
      return MappedSources{[source, h, m = c.mirrorRow](int x, int y0, int y1, uint32_t* at) {
                             for (int y = y0; y < y1; ++y)
                               for (int64_t row : {int64_t(y), 2 * int64_t(m) - y})
                                 if (row >= 0 && row < h) at[row] = source(x, int(row));
                           },
                           c.mirrorRow};
    };
    const std::string in = Picture(c.w, c.h), out = Path("mapped.jpg");
    ASSERT_EQ(TransformJpegMapped(in, out, 75, mapped, "recipe"), RowStreamStatus::kDone) << c.w << "x" << c.h;
    PixmapPtr p = LoadPixmap(in), q = NewPixmap(c.w, c.h, kRGB24);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) q->at(x, y) = p->px[source(x, y)] | 0xFF000000u;
    ASSERT_TRUE(SavePixmapAsJPEG(q, Path("whole.jpg"), 75, "recipe"));
    EXPECT_EQ(Bytes(out), Bytes(Path("whole.jpg"))) << c.w << "x" << c.h << " mirrored about " << c.mirrorRow;
  }
  const auto mapped = [](int w, int) {
    return MappedSources{[w](int x, int y0, int y1, uint32_t* at) {
      for (int y = y0; y < y1; ++y) at[y] = uint32_t(y) * uint32_t(w) + uint32_t(x);
    }};
  };
  const std::string bytes = Bytes(Picture(200, 150));
  std::ofstream(Path("cut.jpg"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  EXPECT_EQ(TransformJpegMapped(Path("cut.jpg"), Path("o.jpg"), 75, mapped), RowStreamStatus::kReadError);
  EXPECT_FALSE(fs::exists(Path("o.jpg")));
  EXPECT_EQ(TransformJpegMapped(Path("none.jpg"), Path("o.jpg"), 75, mapped), RowStreamStatus::kNotStreamable);
}

// The workers run at the priority of the program: behind the decoder in priority, they would
// starve whenever another program takes a core.
TEST_F(RowStream, WorkersKeepTheProgramsPriority) {
  const std::string in = Picture(300, 200);
  const int own = getpriority(PRIO_PROCESS, id_t(gettid()));
  std::atomic<int> lowest{own};
  const auto note = [&] {
    const int p = getpriority(PRIO_PROCESS, id_t(gettid()));
    for (int seen = lowest; p > seen && !lowest.compare_exchange_weak(seen, p);) {
    }
  };
  ASSERT_EQ(TransformJpegRows(in, Path("rows.jpg"), 75,
                              [&](int, int) { return [&](int, uint32_t*, int) { note(); }; }),
            RowStreamStatus::kDone);
  const auto mapped = [&](int w, int) {
    return MappedSources{[&, w](int x, int y0, int y1, uint32_t* at) {
      note();
      for (int y = y0; y < y1; ++y) at[y] = uint32_t(y) * uint32_t(w) + uint32_t(x);
    }};
  };
  ASSERT_EQ(TransformJpegMapped(in, Path("mapped.jpg"), 75, mapped), RowStreamStatus::kDone);
  EXPECT_EQ(lowest, own);
}

// lumora-batch's distortions on a JPEG go through the mapped stream: the same file as from the
// same pixels in a PNG, which takes the whole-picture path.
TEST_F(RowStream, LumoraBatchDistortionsOnAJpeg) {
  const std::string jpeg = Picture(301, 203), png = Path("in.png");
  ASSERT_TRUE(SavePixmapAsPNG(LoadPixmap(jpeg), png, 1));
  for (const char* filter : {"swirl", "swirl strength=-70 falloff=3 centerx=20 centery=180", "double-swirl",
                             "rotation-mirror", "concentric wave=tangent", "axis-distortion angle=30",
                             "two-axes-distortion"}) {
    const std::string command = std::string(filter) + " ";
    ASSERT_EQ(RunBatchProgram(command + jpeg + " " + Path("a.jpg")).status, 0) << filter;
    ASSERT_EQ(RunBatchProgram(command + png + " " + Path("b.jpg")).status, 0) << filter;
    EXPECT_EQ(Bytes(Path("a.jpg")), Bytes(Path("b.jpg"))) << filter;
  }
}

// lumora-batch's tile copy, glass mosaic and pixelate on a JPEG go through the window stream: the
// same file as from the same pixels in a PNG, which takes the whole-picture path.
TEST_F(RowStream, LumoraBatchPixelManipulationOnAJpeg) {
  const std::string jpeg = Picture(301, 203), png = Path("in.png");
  ASSERT_TRUE(SavePixmapAsPNG(LoadPixmap(jpeg), png, 1));
  const auto batch = [](const std::string& args) { return RunBatchProgram(args).status == 0; };
  for (const char* type : {"tile-copy", "glass-mosaic", "pixelate width=0.03 height=0.2"}) {
    const std::string filter = std::string("pixel-manipulation type=") + type + " ";
    ASSERT_TRUE(batch(filter + jpeg + " " + Path("a.jpg"))) << type;
    ASSERT_TRUE(batch(filter + png + " " + Path("b.jpg"))) << type;
    EXPECT_EQ(Bytes(Path("a.jpg")), Bytes(Path("b.jpg"))) << type;
  }
}

}  // namespace
