// Pictures on the disk: saves that replace a file only when complete, the PNG writer's pixels and
// size, the JPEG quality, the reasons given for a failure, hostile files refused within bounded
// memory, run-length compressed BMPs, and user paths that never reach the built-in resources.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "codec/picture_files.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "tests/built_programs.h"
#include "tests/temp_folder_test.h"
#include "tests/unit/hostile_files.h"
#include "tests/unit/photo_files.h"

namespace fs = std::filesystem;
using hostile::Bytes;

namespace {

class Files : public TempFolderTest {
 protected:
  Files() : TempFolderTest("lumora_files_") {}
  std::vector<std::string> Listing(const fs::path& d) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const Bytes& b) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A photo-like picture: smooth shading, edges and a little noise, as filter results are.
PixmapPtr PhotoLike(int w, int h, bool alpha) {
  PixmapPtr p = NewPixmap(w, h, alpha ? kARGB32 : kRGB24);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int noise = int(seed >> 28) - 8;
      auto ch = [&](double v) { return uint32_t(std::clamp(int(v) + noise, 0, 255)); };
      const double r = 128 + 100 * std::sin(x * 0.013) * std::cos(y * 0.021);
      const double g = (x / 40 + y / 30) % 2 ? 200 - y * 0.1 : 60 + x * 0.05;
      const double b = 128 + 90 * std::sin((x + y) * 0.007);
      const uint32_t a = alpha ? uint32_t(std::clamp(255 - (x + y) % 256, 0, 255)) : 255u;
      p->at(x, y) = a << 24 | ch(r) << 16 | ch(g) << 8 | ch(b);
    }
  return p;
}

// Writes beyond `bytes` fail with EFBIG while alive, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

}  // namespace

TEST_F(Files, FailedSaveOverAnExistingFileKeepsItAndLeavesNothingBehind) {
  const PixmapPtr picture = PhotoLike(300, 200, false);
  const Bytes old = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
  for (const char* name : {"bild.png", "bild.jpg"}) {
    const std::string path = Path(name);
    WriteBytes(path, old);
    const bool png = std::string(name).ends_with(".png");
    {
      FileSizeLimit limit(4096);
      EXPECT_FALSE(png ? SavePixmapAsPNG(picture, path, 5) : SavePixmapAsJPEG(picture, path, 75)) << name;
      EXPECT_EQ(LastFileError(), std::strerror(EFBIG)) << name;
    }
    EXPECT_EQ(ReadBytes(path), old) << name;
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{name}) << "no temporary file may stay";
    ASSERT_TRUE(png ? SavePixmapAsPNG(picture, path, 5) : SavePixmapAsJPEG(picture, path, 75)) << name;
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{name});
    const PixmapPtr back = LoadPixmap(path);
    ASSERT_TRUE(back) << name;
    if (png) {
      EXPECT_EQ(back->px, picture->px);
    }
    fs::remove(path);
  }
}

TEST_F(Files, SaveThroughASymlinkWritesItsTargetAndKeepsPermissions) {
  fs::create_directories(dir_ / "real");
  const std::string target = Path("real/bild.png");
  WriteBytes(target, {1, 2, 3});
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real/bild.png", dir_ / "link.png");  // relative, as users make them
  const PixmapPtr picture = PhotoLike(20, 10, true);
  ASSERT_TRUE(SavePixmapAsPNG(picture, Path("link.png"), 5));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
  EXPECT_EQ(LoadPixmap(target)->px, picture->px);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Listing(dir_ / "real"), std::vector<std::string>{"bild.png"});

  // A new file gets the permissions the user's umask gives, not those of a private temporary.
  const mode_t mask = umask(022);
  ASSERT_TRUE(SavePixmapAsJPEG(picture, Path("neu.jpg"), 75));
  umask(mask);
  EXPECT_EQ(fs::status(Path("neu.jpg")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// Many bands on both cores, with and without alpha: the same pixels back, and a file at most 15%
// larger than libpng's at level 5.
TEST_F(Files, PngWriterKeepsEveryPixelAndStaysCloseToZlibSize) {
  for (bool alpha : {false, true}) {
    const PixmapPtr picture = PhotoLike(701, 1203, alpha);
    const std::string path = Path("gross.png");
    ASSERT_TRUE(SavePixmapAsPNG(picture, path, 5));
    const PixmapPtr back = LoadPixmap(path);
    ASSERT_TRUE(back) << alpha;
    EXPECT_EQ(back->format, alpha ? kARGB32 : kRGB24);
    EXPECT_EQ(back->px, picture->px) << alpha;
    const double ratio = double(fs::file_size(path)) / double(photo::LibpngWritten(picture, alpha, 5).size());
    EXPECT_LE(ratio, 1.15) << alpha;
  }
  for (int level : {0, 1, 9}) {  // every effort gives the same pixels
    const PixmapPtr picture = PhotoLike(33, 7, true);
    ASSERT_TRUE(SavePixmapAsPNG(picture, Path("l.png"), level));
    EXPECT_EQ(LoadPixmap(Path("l.png"))->px, picture->px) << level;
  }
}

// The picture a user names is read from the disk, also when its name is that of a built-in image.
TEST_F(Files, UserPathsNeverReachTheBuiltInImages) {
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  EXPECT_EQ(LoadPixmapFromFile("images/FilterDock.png"), nullptr);
  EXPECT_EQ(LastFileError(), std::strerror(ENOENT));
  fs::create_directories("images");
  const PixmapPtr own = PhotoLike(3, 2, false);
  ASSERT_TRUE(SavePixmapAsPNG(own, "images/FilterDock.png", 5));
  const PixmapPtr loaded = LoadPixmapFromFile("images/FilterDock.png");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->px, own->px);
  EXPECT_EQ(PixmapW(LoadPixmap("images/FilterDock.png")), 138) << "the program still finds its own";
  fs::current_path(cwd);
}

TEST_F(Files, LoadFailuresSayWhy) {
  WriteBytes(Path("text.jpg"), {'t', 'e', 'x', 't'});
  WriteBytes(Path("empty.png"), {});
  Bytes cut = hostile::Jpeg(64, 64, false);
  cut.resize(cut.size() / 2);
  WriteBytes(Path("cut.jpg"), cut);
  Bytes wide = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Bytes& chunk : {hostile::PngChunk("IHDR", std::string("\0\0\x9c\x40\0\0\0\1\x08\x02\0\0\0", 13)),
                             hostile::PngChunk("IEND", "")})
    wide.insert(wide.end(), chunk.begin(), chunk.end());  // 40000 x 1
  WriteBytes(Path("wide.png"), wide);
  ASSERT_EQ(mkfifo(Path("pipe.png").c_str(), 0600), 0);
  const struct {
    std::string path, reason;
    PictureFault fault;
  } cases[] = {
      {Path("missing.png"), std::strerror(ENOENT), PictureFault::kMissing},
      {Path("text.jpg/x.png"), std::strerror(ENOTDIR), PictureFault::kMissing},
      {dir_.string(), std::strerror(EISDIR), PictureFault::kNoFile},
      {Path("pipe.png"), "not a regular file", PictureFault::kNoFile},
      {Path("text.jpg"), "not a picture it reads (JPEG, PNG, BMP, WebP, TIFF, HEIC or AVIF)", PictureFault::kNoPicture},
      {Path("empty.png"), "an empty file", PictureFault::kNoPicture},
      {Path("cut.jpg"), "a damaged JPEG picture", PictureFault::kDamaged},
      {Path("wide.png"), "a picture larger than it reads (30000 pixels a side, 80 megapixels)", PictureFault::kTooLarge},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadPixmapFromFile(c.path), nullptr) << c.path;
    EXPECT_EQ(LastFileError(), c.reason) << c.path;
    EXPECT_EQ(LastPictureFault(), c.fault) << c.path;
  }
  ASSERT_TRUE(SavePixmapAsPNG(PhotoLike(3, 2, false), Path("ok.png"), 5));
  ASSERT_TRUE(LoadPixmapFromFile(Path("ok.png")));
  EXPECT_EQ(LastPictureFault(), PictureFault::kNone);
}

// Outputs: a pipe or a device is refused at once (a pipe would block the writer until someone
// reads it); a name of up to 255 bytes is written even though its temporary name is longer.
TEST_F(Files, SavesRefuseAnythingButAFileAndTakeTheLongestNames) {
  const PixmapPtr picture = PhotoLike(20, 10, false);
  ASSERT_EQ(mkfifo(Path("pipe.png").c_str(), 0600), 0);
  // A reader, so that a writer that opened the pipe would not block the test but succeed.
  const int reader = open(Path("pipe.png").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  fs::create_symlink("/dev/null", dir_ / "null.png");
  for (const char* name : {"pipe.png", "null.png"}) {
    EXPECT_FALSE(SavePixmapAsPNG(picture, Path(name), 5)) << name;
    EXPECT_EQ(LastFileError(), "not a regular file") << name;
    EXPECT_FALSE(SavePixmapAsJPEG(picture, Path(name), 75)) << name;
    EXPECT_EQ(LastFileError(), "not a regular file") << name;
  }
  EXPECT_EQ(OpenFileForWrite(Path("pipe.png")), nullptr);
  close(reader);
  EXPECT_TRUE(fs::is_fifo(Path("pipe.png")));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  fs::remove(Path("pipe.png"));
  fs::remove(Path("null.png"));

  std::string umlauts;  // two bytes a character: the temporary name must not split one
  for (int i = 0; i < 125; ++i) umlauts += "\xc3\xa4";
  for (const std::string& name : {std::string(239, 'a') + ".png", std::string(251, 'b') + ".jpg",
                                  umlauts + "x.png"}) {
    ASSERT_LE(name.size(), 255u);
    const bool png = name.ends_with(".png");
    ASSERT_TRUE(png ? SavePixmapAsPNG(picture, Path(name), 5) : SavePixmapAsJPEG(picture, Path(name), 75))
        << name.size() << ": " << LastFileError();
    ASSERT_TRUE(png ? SavePixmapAsPNG(picture, Path(name), 5) : SavePixmapAsJPEG(picture, Path(name), 75))
        << "over the old file";
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{name});
    EXPECT_TRUE(LoadPixmap(Path(name))) << name.size();
    fs::remove(Path(name));
  }
}

// Each hostile file is refused, for the right reason, in a child process whose peak memory is
// measured: within 400 MB over what the process held before.
TEST_F(Files, HostileFilesAreRefusedWithinBoundedMemory) {
  const struct {
    const char* name;
    Bytes data;
    const char* reason;
  } cases[] = {
      {"progressive JPEG, last scan repeated 1000 times", hostile::RepeatLastScan(hostile::Jpeg(256, 256, true), 1000),
       "a JPEG picture with an absurd number of scans"},
      {"PNG whose text chunk claims 2 GB", hostile::PngWithHugeChunk("tEXt", 0x7FFFFFF0u), "a damaged PNG picture"},
      {"PNG whose unknown chunk claims 2 GB", hostile::PngWithHugeChunk("zzZz", 0x7FFFFFF0u), "a damaged PNG picture"},
      {"progressive full-colour JPEG claiming 80 megapixels", hostile::ClaimSize(hostile::Jpeg(64, 64, true, true), 30000, 2666),
       "a JPEG picture that needs more memory to decode than it allows (256 MB)"},
      {"baseline JPEG claiming 80 megapixels", hostile::ClaimSize(hostile::Jpeg(64, 64, false), 30000, 2666),
       "a damaged JPEG picture"},
  };
  ASSERT_EQ(cases[0].data.size() > 100000, true) << "the repeated scans are really there";
  for (const auto& c : cases) {
    EXPECT_EQ(LoadPixmapFromMemory(c.data.data(), c.data.size()), nullptr) << c.name;
    EXPECT_EQ(LastFileError(), c.reason) << c.name;
    if (!UnderAddressSanitizer()) {  // the sanitizer's shadow memory would count too
      long kb = 0;
      EXPECT_TRUE(hostile::RefusedInChild(c.data, kb)) << c.name;
      EXPECT_LE(kb, 400L * 1024) << c.name;
    }
  }
}

// Recipes that claim or inflate to gigabytes, or hide among megabytes of other text: refused or
// passed over, the same way, within the same bounds.
TEST_F(Files, HostileRecipesAreRefusedWithinBoundedMemory) {
  ASSERT_TRUE(SavePixmapAsPNG(PhotoLike(3, 2, false), Path("plain.png"), 5));
  const Bytes plain = ReadBytes(Path("plain.png"));
  const struct {
    const char* name;
    Bytes data;
    const char* reason;  // "": no recipe, and no fault
  } cases[] = {
      {"text chunk claiming 2 GB", hostile::PngWithHugeChunk("tEXt", 0x7FFFFFF0u), "a damaged PNG picture"},
      {"250 recipe chunks of 4 MB", hostile::WithChunks(plain, std::vector<Bytes>(250, hostile::ZText(kRecipeKey, std::string(4 << 20, ' ')))),
       "a recipe longer than any lumora-batch reads (64 KB)"},
      {"250 other text chunks of 4 MB", hostile::WithChunks(plain, std::vector<Bytes>(250, hostile::ZText("Comment", std::string(4 << 20, ' ')))),
       ""},
  };
  for (const auto& c : cases) {
    const std::string path = Path("hostile.png");
    WriteBytes(path, c.data);
    EXPECT_EQ(ReadPictureRecipe(path), "") << c.name;
    EXPECT_EQ(LastFileError(), c.reason) << c.name;
    if (!UnderAddressSanitizer()) {
      long kb = 0;
      EXPECT_TRUE(hostile::TrueInChild([&] { return ReadPictureRecipe(path).empty(); }, kb)) << c.name;
      EXPECT_LE(kb, 400L * 1024) << c.name;
    }
  }
}

// Runs, literal runs with their padding, end of line, a jump over pixels (they stay transparent)
// and the end marker, in both run-length codings; cut-off data is refused.
TEST_F(Files, RunLengthBmpsLoadWithTheRightPixels) {
  const uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, T = 0;
  const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  const Bytes rle8 = {3, 1,  0, 3, 2, 0, 3, 0,  0, 0,  // bottom row: 3 green, literal blue red white
                      2, 3,  0, 2, 2, 1,                // 2 white, then 2 right and 1 up
                      2, 2,  0, 1};                     // 2 blue, end
  const Bytes file8 = hostile::RleBmp(6, 3, 8, 1, palette, rle8);
  PixmapPtr p = LoadPixmapFromMemory(file8.data(), file8.size());
  ASSERT_TRUE(p) << LastFileError();
  EXPECT_EQ(p->format, kARGB32);
  EXPECT_EQ(p->px, (UnfilledVector<uint32_t>{T, T, T, T, B, B,  //
                                          W, W, T, T, T, T,  //
                                          G, G, G, B, R, W}));

  std::vector<uint32_t> grey(16);
  for (uint32_t i = 0; i < 16; ++i) grey[i] = i * 0x111111;
  const Bytes rle4 = {5, 0x12, 0, 0,                // 1 2 1 2 1
                      0, 5, 0x34, 0x56, 0x70, 0,    // literal 3 4 5 6 7, padded to an even length
                      0, 1};
  const Bytes file4 = hostile::RleBmp(5, 2, 4, 2, grey, rle4);
  p = LoadPixmapFromMemory(file4.data(), file4.size());
  ASSERT_TRUE(p) << LastFileError();
  EXPECT_EQ(p->format, kRGB24);
  auto g = [](uint32_t i) { return 0xFF000000u | i * 0x111111u; };
  EXPECT_EQ(p->px, (UnfilledVector<uint32_t>{g(3), g(4), g(5), g(6), g(7), g(1), g(2), g(1), g(2), g(1)}));

  const Bytes runPastTheRow = {10, 1, 0, 1};  // clipped to the row, the rest left transparent
  const Bytes clipped = hostile::RleBmp(6, 2, 8, 1, palette, runPastTheRow);
  p = LoadPixmapFromMemory(clipped.data(), clipped.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->px, (UnfilledVector<uint32_t>{T, T, T, T, T, T, G, G, G, G, G, G}));

  for (const Bytes& data : {Bytes{3, 1, 0, 0}, Bytes{0, 5, 1, 2}, Bytes{0, 2, 1}}) {
    const Bytes bad = hostile::RleBmp(6, 3, 8, 1, palette, data);
    EXPECT_EQ(LoadPixmapFromMemory(bad.data(), bad.size()), nullptr);
  }
}

// The quality the program saves with is libjpeg's 75: its luminance table is the standard one
// scaled by 50%. The Huffman codes are fitted to the picture, not the standard ones.
TEST_F(Files, JpegSavedAtQuality75HasTheStandardTablesAndFittedHuffmanCodes) {
  static const int kStandardLuma[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                        14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                        18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
  ASSERT_TRUE(SavePixmapAsJPEG(PhotoLike(64, 48, false), Path("q.jpg"), 75));
  const Bytes f = ReadBytes(Path("q.jpg"));
  std::vector<int> table, dcCounts;
  for (size_t i = 2; i + 4 < f.size() && f[i] == 0xFF && f[i + 1] != 0xDA;) {
    const size_t length = size_t(f[i + 2]) << 8 | f[i + 3];
    if (f[i + 1] == 0xDB && f[i + 4] == 0)  // DQT, 8-bit table 0, stored in zigzag order
      for (size_t k = 0; k < 64; ++k) table.push_back(f[i + 5 + k]);
    if (f[i + 1] == 0xC4 && f[i + 4] == 0)  // DHT, DC table 0: code counts by length
      for (size_t k = 0; k < 16; ++k) dcCounts.push_back(f[i + 5 + k]);
    i += 2 + length;
  }
  ASSERT_EQ(table.size(), 64u);
  EXPECT_NE(dcCounts, (std::vector<int>{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
  static const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                  35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                  58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
  for (int k = 0; k < 64; ++k)
    EXPECT_EQ(table[size_t(k)], std::clamp((kStandardLuma[kZigzag[k]] * 50 + 50) / 100, 1, 255)) << k;
}
