// Photographs as cameras and phones deliver them: EXIF orientations applied on loading, the
// colour profile, EXIF and XMP kept in saved results (and left out with --strip), WebP, TIFF,
// HEIC and AVIF read, damaged ones refused within bounded memory, and a transparent result
// saved as JPEG over black.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "codec/picture_files.h"
#include "platform/platform.h"
#include "tests/batch_support.h"
#include "tests/temp_folder_test.h"
#include "tests/unit/photo_files.h"

namespace fs = std::filesystem;
using namespace photo;

namespace {

class Photos : public TempFolderTest {
 protected:
  Photos() : TempFolderTest("lumora_photos_") {}
  static Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  // Runs a shell command quietly; true when it succeeded.
  static bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
  // ImageMagick can write `format` here.
  static bool Writes(const std::string& format) {
    return Shell("convert -list format | grep -iE '^ *" + format + "\\*? +[A-Z0-9]+ +rw'");
  }
  static int Batch(const std::string& args) { return RunBatchProgram(args).status == 0 ? 0 : 1; }
};

}  // namespace

// A 3 x 2 picture with six colours, stored as each orientation says, loads as it is seen.
TEST_F(Photos, EveryExifOrientationLoadsUpright) {
  const uint32_t colours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};  // A..F
  PixmapPtr stored = NewPixmap(3, 2, kRGB24);
  for (int i = 0; i < 6; ++i) stored->at(i % 3, i / 3) = 0xFF000000u | colours[i];
  const char* const seen[9] = {"", "ABC/DEF", "CBA/FED", "FED/CBA", "DEF/ABC",
                               "AD/BE/CF", "DA/EB/FC", "FC/EB/DA", "CF/BE/AD"};
  for (int o = 1; o <= 8; ++o) {
    const Bytes file = LibpngWritten(stored, false, -1, CameraExif(o));
    const PixmapPtr p = LoadPixmapFromMemory(file.data(), file.size());
    ASSERT_TRUE(p) << o;
    std::string got;
    for (int y = 0; y < p->h; ++y) {
      if (y) got += '/';
      for (int x = 0; x < p->w; ++x)
        got += char('A' + (std::find(colours, colours + 6, p->at(x, y) & 0xFFFFFF) - colours));
    }
    EXPECT_EQ(got, seen[o]) << "orientation " << o;
  }
}

// The same for JPEG photos, against ImageMagick's -auto-orient; the window's loader and
// lumora-batch (whose streaming paths must not take an oriented picture) agree.
TEST_F(Photos, OrientedJpegsMatchImageMagicksAutoOrient) {
  if (!Shell("convert -version")) GTEST_SKIP() << "no ImageMagick";
  Bytes plain;
  ASSERT_TRUE(SavePixmapAsJPEG(Scene(40, 24), Path("plain.jpg"), 95));
  plain = Read(Path("plain.jpg"));
  for (int o = 1; o <= 8; ++o) {
    const std::string name = Path("o" + std::to_string(o));
    Write(name + ".jpg", JpegWithSegments(plain, CameraExif(o), {}, ""));
    ASSERT_TRUE(Shell("convert " + name + ".jpg -auto-orient " + name + "_im.png"));
    const PixmapPtr reference = LoadPixmapFromFile(name + "_im.png");
    const PixmapPtr loaded = LoadPixmapFromFile(name + ".jpg");
    ASSERT_TRUE(reference && loaded) << o;
    ASSERT_EQ(loaded->w, reference->w) << o;
    ASSERT_EQ(loaded->h, reference->h) << o;
    EXPECT_LE(MaxDifference(loaded, reference), 2) << "orientation " << o;
    // rgb-permutation at its start values changes no pixel and streams plain JPEG rows.
    ASSERT_EQ(Batch("rgb-permutation " + name + ".jpg " + name + "_batch.png"), 0) << o;
    const PixmapPtr batch = LoadPixmapFromFile(name + "_batch.png");
    ASSERT_TRUE(batch);
    ASSERT_EQ(batch->w, loaded->w);
    EXPECT_LE(MaxDifference(batch, loaded), 1) << o;
    // JPEG to JPEG: the same pixels as the upright picture saved.
    ASSERT_EQ(Batch("rgb-permutation " + name + ".jpg " + name + "_batch.jpg"), 0) << o;
    ASSERT_TRUE(SavePixmapAsJPEG(loaded, name + "_saved.jpg", 75));
    const PixmapPtr batchJpeg = LoadPixmapFromFile(name + "_batch.jpg");
    const PixmapPtr savedJpeg = LoadPixmapFromFile(name + "_saved.jpg");
    ASSERT_TRUE(batchJpeg && savedJpeg);
    ASSERT_EQ(batchJpeg->w, loaded->w);
    EXPECT_EQ(MaxDifference(batchJpeg, savedJpeg), 0) << "orientation " << o;
  }
}

// A photo's profile, EXIF and XMP go into results saved as JPEG, PNG and WebP: the same profile,
// the camera's fields, orientation 1, the picture's own size and no thumbnail. Loading such a
// file does not turn it again.
TEST_F(Photos, SavedResultsKeepProfileExifAndXmp) {
  ASSERT_TRUE(SavePixmapAsJPEG(Scene(40, 24), Path("plain.jpg"), 90));
  Write(Path("photo.jpg"), JpegWithSegments(Read(Path("plain.jpg")), CameraExif(6, true, 40, 24), Profile(), kXmp));
  PictureMetadata metadata;
  const PixmapPtr photo = LoadPixmapFromFile(Path("photo.jpg"), &metadata);
  ASSERT_TRUE(photo);
  ASSERT_EQ(photo->w, 24);
  EXPECT_EQ(metadata.icc, Profile());
  EXPECT_EQ(ReadExif(metadata.exif).make, "Lumora Testkamera");
  EXPECT_EQ(metadata.xmp, kXmp);

  const auto save = [&](const std::string& name) {
    if (name.ends_with(".png")) return SavePixmapAsPNG(photo, Path(name), 5, "", &metadata);
    if (name.ends_with(".webp")) return SavePixmapAsWebP(photo, Path(name), 75, false, &metadata);
    return SavePixmapAsJPEG(photo, Path(name), 75, "", &metadata);
  };
  for (const std::string name : {"out.jpg", "out.png", "out.webp"}) {
    ASSERT_TRUE(save(name)) << name;
    PictureMetadata saved;
    const PixmapPtr again = LoadPixmapFromFile(Path(name), &saved);
    ASSERT_TRUE(again) << name;
    EXPECT_EQ(again->w, 24) << name << " is not turned again";
    EXPECT_EQ(saved.icc, Profile()) << name;
    const ExifFacts exif = ReadExif(saved.exif);
    EXPECT_EQ(exif.make, "Lumora Testkamera") << name;
    EXPECT_EQ(exif.orientation, 1) << name;
    EXPECT_EQ(exif.pixelX, 24) << name;
    EXPECT_EQ(exif.pixelY, 40) << name;
    EXPECT_FALSE(exif.thumbnail) << name;
    EXPECT_NE(saved.xmp.find("tiff:Orientation=\"1\""), std::string::npos) << name;
    EXPECT_NE(saved.xmp.find("<dc:creator>Lumora</dc:creator>"), std::string::npos) << name;
  }
  if (Shell("identify -version")) {
    // An independent reader sees the same.
    EXPECT_TRUE(Shell("identify -format '%[EXIF:Orientation]' " + Path("out.jpg") + " | grep -qx 1"));
    for (const std::string name : {"out.jpg", "out.png"}) {
      ASSERT_TRUE(Shell("convert " + Path(name) + " " + Path(name + ".icc")));
      EXPECT_EQ(Read(Path(name + ".icc")), Profile()) << name;
    }
  }
}

// lumora-batch keeps the metadata on both its ways through a JPEG (rows streamed, and the whole
// picture for a chain), and --strip leaves all of it out.
TEST_F(Photos, BatchKeepsMetadataUnlessStripped) {
  ASSERT_TRUE(SavePixmapAsJPEG(Scene(40, 24), Path("plain.jpg"), 90));
  Write(Path("photo.jpg"), JpegWithSegments(Read(Path("plain.jpg")), CameraExif(1, true, 40, 24), Profile(), kXmp));
  const struct {
    std::string args, output;
    bool kept;
  } cases[] = {
      {"rgb-permutation", "streamed.jpg", true},
      {"rgb-permutation '|' swirl", "chain.jpg", true},
      {"swirl", "swirl.png", true},
      {"swirl", "swirl.tif", true},
      {"rgb-permutation --strip", "stripped.jpg", false},
      {"swirl --strip", "stripped.png", false},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Batch(c.args + " " + Path("photo.jpg") + " " + Path(c.output)), 0) << c.args;
    PictureMetadata saved;
    ASSERT_TRUE(LoadPixmapFromFile(Path(c.output), &saved)) << c.output;
    EXPECT_EQ(saved.icc == Profile(), c.kept) << c.output;
    EXPECT_EQ(!saved.xmp.empty(), c.kept) << c.output;
    const bool tiff = c.output.ends_with(".tif");
    EXPECT_EQ(ReadExif(saved.exif).make == "Lumora Testkamera", c.kept && !tiff) << c.output;
  }
}

// WebP, TIFF, HEIC and AVIF files made by ImageMagick load with the pixels their own decoders
// give, in the window's loader and in lumora-batch.
TEST_F(Photos, WebpTiffHeicAndAvifLoad) {
  if (!Shell("convert -version")) GTEST_SKIP() << "no ImageMagick";
  ASSERT_TRUE(SavePixmapAsPNG(Scene(48, 32, true), Path("scene.png"), 5));
  ASSERT_TRUE(SavePixmapAsPNG(Scene(48, 32, false), Path("opaque.png"), 5));
  const struct {
    std::string format, source, options;
    int tolerance;
  } cases[] = {
      {"webp", "scene.png", "-define webp:lossless=true", 0},
      {"webp", "opaque.png", "-quality 80", 2},
      {"tiff", "scene.png", "-compress zip", 0},
      {"tiff", "opaque.png", "-compress lzw -depth 16", 1},
      {"heic", "opaque.png", "-quality 90", 2},
      {"avif", "scene.png", "-quality 90", 2},
  };
  for (const auto& c : cases) {
    if (!Writes(c.format)) {
      ADD_FAILURE() << "ImageMagick cannot write " << c.format;
      continue;
    }
    const std::string file = Path("made." + c.format), reference = Path("made_" + c.format + ".png");
    ASSERT_TRUE(Shell("convert " + Path(c.source) + " " + c.options + " " + file)) << c.format;
    ASSERT_TRUE(Shell("convert " + file + " -depth 8 PNG32:" + reference)) << c.format;
    const PixmapPtr loaded = LoadPixmapFromFile(file), expected = LoadPixmapFromFile(reference);
    ASSERT_TRUE(loaded) << c.format << ": " << LastFileError();
    ASSERT_TRUE(expected);
    ASSERT_EQ(loaded->w, 48) << c.format;
    ASSERT_EQ(loaded->h, 32) << c.format;
    EXPECT_LE(MaxDifference(loaded, expected), c.tolerance) << c.format << " " << c.options;
    ASSERT_EQ(Batch("rgb-permutation " + file + " " + Path("batch_" + c.format + ".png")), 0) << c.format;
    const PixmapPtr batch = LoadPixmapFromFile(Path("batch_" + c.format + ".png"));
    ASSERT_TRUE(batch);
    EXPECT_LE(MaxDifference(batch, loaded), 1) << c.format;
  }
}

// lumora-batch writes WebP (lossy, or lossless with --lossless) and TIFF by the output's name.
TEST_F(Photos, BatchWritesWebpAndTiff) {
  const PixmapPtr scene = Scene(48, 32, true);
  PixmapPtr smooth = NewPixmap(48, 32, kRGB24);  // lossy coding keeps smooth colour well
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) smooth->at(x, y) = 0xFF000000u | uint32_t(x * 5) << 16 | uint32_t(y * 7) << 8 | 128u;
  ASSERT_TRUE(SavePixmapAsPNG(scene, Path("scene.png"), 5));
  ASSERT_TRUE(SavePixmapAsPNG(smooth, Path("smooth.png"), 5));
  ASSERT_EQ(Batch("rgb-permutation --lossless " + Path("scene.png") + " " + Path("lossless.webp")), 0);
  ASSERT_EQ(Batch("rgb-permutation " + Path("smooth.png") + " " + Path("lossy.webp")), 0);
  ASSERT_EQ(Batch("rgb-permutation " + Path("scene.png") + " " + Path("out.TIFF")), 0);
  const PixmapPtr lossless = LoadPixmapFromFile(Path("lossless.webp")), lossy = LoadPixmapFromFile(Path("lossy.webp"));
  const PixmapPtr tiff = LoadPixmapFromFile(Path("out.TIFF"));
  ASSERT_TRUE(lossless && lossy && tiff);
  EXPECT_EQ(MaxDifference(lossless, scene), 0);
  EXPECT_EQ(MaxDifference(tiff, scene), 0);
  EXPECT_GT(MaxDifference(lossy, smooth), 0);
  EXPECT_LE(MeanDifference(lossy, smooth), 3.0);
  EXPECT_NE(Batch("rgb-permutation --lossless " + Path("scene.png") + " " + Path("out.jpg")), 0);
  EXPECT_FALSE(fs::exists(Path("out.jpg")));
}

// JPEG has no alpha: transparent parts are saved as the window shows them, over black.
TEST_F(Photos, TransparentResultSavedAsJpegIsOverBlack) {
  PixmapPtr p = NewPixmap(32, 16, kARGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) p->at(x, y) = x < 16 ? 0x00FFFFFFu : 0x80FF8000u;  // hidden white, half orange
  ASSERT_TRUE(SavePixmapAsJPEG(p, Path("t.jpg"), 95));
  const PixmapPtr saved = LoadPixmapFromFile(Path("t.jpg"));
  ASSERT_TRUE(saved);
  const uint32_t hidden = saved->at(4, 8), half = saved->at(24, 8);
  EXPECT_LE(int(hidden >> 16 & 255) + int(hidden >> 8 & 255) + int(hidden & 255), 6);
  EXPECT_NEAR(int(half >> 16 & 255), 128, 3);
  EXPECT_NEAR(int(half >> 8 & 255), 64, 3);
  EXPECT_LE(int(half & 255), 3);
}

// Damaged files of each new format are refused, naming the kind, in a child process whose peak
// memory stays within 400 MB over what it held before.
TEST_F(Photos, DamagedNewFormatsAreRefusedWithinBoundedMemory) {
  if (!Shell("convert -version")) GTEST_SKIP() << "no ImageMagick";
  ASSERT_TRUE(SavePixmapAsPNG(Scene(256, 192), Path("scene.png"), 5));
  struct Case {
    std::string name;
    Bytes data;
    std::string reason;
  };
  std::vector<Case> cases;
  for (const std::string format : {"webp", "tiff", "heic", "avif"}) {
    if (!Writes(format)) continue;
    const std::string file = Path("good." + format);
    ASSERT_TRUE(Shell("convert " + Path("scene.png") + " " + file));
    const Bytes good = Read(file);
    const Bytes cut(good.begin(), good.begin() + long(good.size() / 2));
    const std::string kind = format == "webp" ? "WebP" : format == "tiff" ? "TIFF" : "HEIC or AVIF";
    cases.push_back({format + " cut in half", cut, "a damaged or unsupported " + kind + " picture"});
  }
  // Headers that claim 80 megapixels over a few bytes of data.
  Bytes webp{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'L', 0, 0, 0, 0, 0x2F};
  const uint32_t bits = (16384 - 1) | (4882 - 1) << 14;
  for (int i = 0; i < 4; ++i) webp.push_back(uint8_t(bits >> (8 * i)));
  webp.resize(64, 0);
  webp[4] = uint8_t(webp.size() - 8), webp[16] = uint8_t(webp.size() - 20);
  cases.push_back({"lossless WebP claiming 80 megapixels", webp, "a damaged or unsupported WebP picture"});
  Bytes tiff{'I', 'I', 42, 0, 8, 0, 0, 0};
  const auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
    for (uint32_t v : {uint32_t(tag), uint32_t(type)}) tiff.push_back(uint8_t(v)), tiff.push_back(uint8_t(v >> 8));
    for (uint32_t v : {1u, value}) for (int i = 0; i < 4; ++i) tiff.push_back(uint8_t(v >> (8 * i)));
  };
  tiff.push_back(8), tiff.push_back(0);
  entry(256, 4, 30000), entry(257, 4, 2666), entry(258, 3, 8), entry(259, 3, 8), entry(262, 3, 1),
      entry(273, 4, 200), entry(278, 4, 2666), entry(279, 4, 40);
  tiff.resize(260, 0x55);
  cases.push_back({"deflated TIFF claiming 80 megapixels", tiff, "a damaged or unsupported TIFF picture"});

  for (const Case& c : cases) {
    EXPECT_EQ(LoadPixmapFromMemory(c.data.data(), c.data.size()), nullptr) << c.name;
    EXPECT_EQ(LastFileError(), c.reason) << c.name;
    if (!UnderAddressSanitizer()) {  // the sanitizer's shadow memory would count too
      long kb = 0;
      EXPECT_TRUE(hostile::RefusedInChild(c.data, kb)) << c.name;
      EXPECT_LE(kb, 400L * 1024) << c.name;
    }
  }
}
