// Pixmaps: pixel access, resampling, the PNG/JPEG/BMP loaders and the savers, including the bad
// inputs a picture loader meets in the wild.
#include <gtest/gtest.h>
#include <png.h>
#include <stdio.h>
#include <jpeglib.h>
#include <sys/stat.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "codec/picture_files.h"
#include "platform/platform.h"
#include "tests/pixel_difference.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// A small asymmetric picture: flips, swaps and off-by-ones change it.
constexpr int kW = 5, kH = 3;
// Every channel depends on position, so a swapped channel, flipped row or shifted column changes
// the values; column 0 is fully transparent and alpha rises 75, 135, 195, 255 over columns 1 to 4.
uint32_t RefPixel(int x, int y) {
  uint8_t r = uint8_t(40 * x + 7), g = uint8_t(90 * y + 3), b = uint8_t(13 * (x + y) + 100);
  uint8_t a = uint8_t(x == 0 ? 0 : 60 * x + 15);
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Stores RefPixel everywhere; a kRGB24 pixmap reads its alpha back as 255, as the pixel-access
// test shows.
PixmapPtr RefPixmap(PixmapFormat f) {
  auto p = NewPixmap(kW, kH, f);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) WritePixel(p, x, y, RefPixel(x, y));
  return p;
}

// One folder per process id under the system temp directory, created if missing; each test using
// it removes it at the end.
fs::path TempDir() {
  fs::path d = fs::temp_directory_path() / ("lumora_pixmap_test_" + std::to_string(getpid()));
  fs::create_directories(d);
  return d;
}

void WriteFile(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

Bytes ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

PixmapPtr Load(const Bytes& b) { return LoadPixmapFromMemory(b.data(), b.size()); }

// --- PNG writer for variants libpng can store but our saver never writes ----------------------
struct PngVariant {
  int colorType;
  int depth;
  bool interlaced;
  bool trns;
};

// libpng output callback: the io pointer is the Bytes set by png_set_write_fn, and each block
// written is appended to it.
void AppendToBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// Encodes the reference picture reduced to what the colour type can hold. Grey uses the green
// channel; palette entries are the pixels themselves (15 of them); 16-bit repeats each byte.
Bytes MakePng(const PngVariant& s) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by longjmp to here; the structs are freed and an empty result tells the
  // caller it failed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendToBytes, nullptr);
  png_set_IHDR(png, info, kW, kH, s.depth, s.colorType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[kW * kH];
  png_byte alphas[kW * kH];
  if (s.colorType == PNG_COLOR_TYPE_PALETTE) {
    for (int i = 0; i < kW * kH; ++i) {
      // Palette entry i is the reference pixel at (i mod 5, i / 5), so the row-major index y * kW
      // + x below picks that pixel back.
      uint32_t v = RefPixel(i % kW, i / kW);
      palette[i] = {png_byte(v >> 16), png_byte(v >> 8), png_byte(v)};
      alphas[i] = png_byte(v >> 24);
    }
    png_set_PLTE(png, info, palette, kW * kH);
    if (s.trns) png_set_tRNS(png, info, alphas, kW * kH, nullptr);
  } else if (s.trns) {
    png_color_16 key{};
    // The grey key is the green of pixel (1, 1); for 16-bit depth, multiplying by 257 repeats the
    // byte, as the samples below do.
    key.gray = png_uint_16(RefPixel(1, 1) >> 8 & 0xFF) * (s.depth == 16 ? 257 : 1);
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  // Channels come from the header just set (e.g. 4 for RGBA) and bytes per sample from the depth;
  // together they give each row's length.
  int channels = png_get_channels(png, info), bytesPer = s.depth / 8;
  std::vector<Bytes> rows(kH, Bytes(size_t(kW * channels * bytesPer)));
  std::vector<png_bytep> rowPtrs;
  for (int y = 0; y < kH; ++y) {
    uint8_t* o = rows[y].data();
    for (int x = 0; x < kW; ++x) {
      uint32_t v = RefPixel(x, y);
      uint8_t a = v >> 24, r = v >> 16, g = v >> 8, b = v;
      Bytes ch;
      switch (s.colorType) {
        case PNG_COLOR_TYPE_PALETTE: ch = {uint8_t(y * kW + x)}; break;
        case PNG_COLOR_TYPE_GRAY: ch = {g}; break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: ch = {g, a}; break;
        case PNG_COLOR_TYPE_RGB: ch = {r, g, b}; break;
        default: ch = {r, g, b, a};
      }
      // At 16 bits each 8-bit value is written twice, high and low byte equal, so reducing to 8
      // bits gives it back.
      for (uint8_t c : ch)
        for (int k = 0; k < bytesPer; ++k) *o++ = c;
    }
    rowPtrs.push_back(rows[y].data());
  }
  png_write_image(png, rowPtrs.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// What a PNG of that kind should decode to.
uint32_t Expected(const PngVariant& s, int x, int y) {
  uint32_t v = RefPixel(x, y);
  uint8_t a = v >> 24, g = v >> 8;
  bool grey = s.colorType == PNG_COLOR_TYPE_GRAY || s.colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
  // Grey types decode to three equal channels taken from green; the others keep the RGB.
  uint32_t rgb = grey ? uint32_t(g) * 0x010101u : v & 0xFFFFFFu;
  // Alpha comes from an alpha channel, or from tRNS on a palette, where each entry carries its own
  // alpha.
  bool hasAlpha = s.colorType & PNG_COLOR_MASK_ALPHA || (s.trns && s.colorType == PNG_COLOR_TYPE_PALETTE);
  if (hasAlpha) return uint32_t(a) << 24 | rgb;
  // A grey tRNS key makes exactly the pixels whose grey equals the key transparent and leaves the
  // rest opaque.
  if (s.trns) return (g == uint8_t(RefPixel(1, 1) >> 8) ? 0u : 0xFF000000u) | rgb;
  return 0xFF000000u | rgb;
}

// --- JPEG writer for grey and CMYK pictures ---------------------------------------------------
Bytes MakeJpeg(J_COLOR_SPACE space, int components, const Bytes& pixels, int w, int h, int quality = 100,
               bool fittedTables = false) {
  // Compresses rows of components bytes per pixel in the given colour space; fittedTables sets
  // optimize_coding, which has libjpeg build Huffman tables from the data.
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // jpeg_mem_dest allocates the buffer itself; it is copied into the result and then released with
  // free.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = components;
  c.in_color_space = space;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  c.optimize_coding = fittedTables;
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < h; ++y) {
    // libjpeg's row type is not const, hence the cast on the caller's pixels.
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(y) * w * components);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  Bytes out(mem, mem + size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

// --- BMP writer: 24-bit, bottom-up, rows padded to 4 bytes ------------------------------------
Bytes MakeBmp24(const PixmapPtr& p) {
  // Rows are padded to a multiple of 4 bytes: 5 pixels are 15 bytes, padded to 16.
  int rowBytes = (p->w * 3 + 3) / 4 * 4;
  // 54 bytes of headers: the 14-byte file header and the 40-byte info header.
  uint32_t dataSize = uint32_t(rowBytes * p->h), fileSize = 54 + dataSize;
  Bytes b(fileSize, 0);
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  // Little-endian fields: file size, offset of the pixel data, info header size and width, then
  // height, one plane, 24 bits per pixel and data size.
  put(2, fileSize, 4), put(10, 54, 4), put(14, 40, 4), put(18, uint32_t(p->w), 4);
  put(22, uint32_t(p->h), 4), put(26, 1, 2), put(28, 24, 2), put(34, dataSize, 4);
  for (int y = 0; y < p->h; ++y)
    for (int x = 0; x < p->w; ++x) put(54 + size_t(p->h - 1 - y) * rowBytes + x * 3, ReadPixel(p, x, y), 3);
  return b;
}

// A PNG signature and a valid IHDR chunk (correct CRC) claiming w x h, then nothing: a loader
// that allocates before checking the size would try to reserve the whole picture.
Bytes PngHeaderOnly(uint32_t w, uint32_t h) {
  // The PNG signature, then IHDR's length 13 and its type.
  Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Width and height as big-endian 32-bit values.
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
  // Depth 8, colour type 6 (RGBA), then default compression, filter and no interlace.
  b.insert(b.end(), {8, 6, 0, 0, 0});
  uint32_t crc = 0xFFFFFFFF;
  // The CRC covers chunk type and data, starting at index 12 after the 4-byte length.
  for (size_t i = 12; i < b.size(); ++i) {
    crc ^= b[i];
    // Bitwise reflected CRC-32, the checksum PNG uses, so the header passes its check and the
    // refusal must come from the size.
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  crc ^= 0xFFFFFFFF;
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(crc >> s));
  return b;
}

}  // namespace

TEST(PlatformPixmap, PixelAccessKeepsRgb24OpaqueAndIgnoresOutOfRange) {
  auto rgb = NewPixmap(3, 2, kRGB24);
  auto argb = NewPixmap(3, 2, kARGB32);
  ASSERT_TRUE(rgb && argb);
  // 24-bit pixmaps read alpha as 255 whatever was written; 32-bit ones keep it, and a new one
  // reads 0.
  EXPECT_EQ(ReadPixel(rgb, 2, 1), 0xFF000000u);  // new 24-bit pixmap: opaque black
  EXPECT_EQ(ReadPixel(argb, 2, 1), 0u);
  WritePixel(rgb, 1, 1, 0x00123456);
  WritePixel(argb, 1, 1, 0x00123456);
  EXPECT_EQ(ReadPixel(rgb, 1, 1), 0xFF123456u);
  EXPECT_EQ(ReadPixel(argb, 1, 1), 0x00123456u);
  ClearPixels(rgb, 0x10ABCDEF);
  EXPECT_EQ(ReadPixel(rgb, 0, 0), 0xFFABCDEFu);

  // Outside the pixmap, even at INT_MIN or INT_MAX, a write changes nothing and a read gives 0, as
  // does a read from null.
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {INT_MIN, INT_MAX}}) {
    WritePixel(argb, x, y, 0xFFFFFFFF);
    EXPECT_EQ(ReadPixel(argb, x, y), 0u);
  }
  EXPECT_EQ(ReadPixel(nullptr, 0, 0), 0u);
}

// A large picture let go of lends its memory to the next pixmap of its size, once; one still
// held elsewhere keeps its pixels, and a request of another size is not given them.
TEST(PlatformPixmap, LetGoPixelsServeTheNextPixmapOfTheirSize) {
  const int w = 1200, h = 1000;
  PixmapPtr first = NewPixmap(w, h, kARGB32);
  ASSERT_TRUE(first);
  const uint32_t* memory = first->px.data();
  KeepPixelsForNextPixmap(std::move(first));
  PixmapPtr second = NewPixmapToFill(w, h, kRGB24);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->px.data(), memory);
  // Both formats hold one 32-bit word per pixel, which is why a kRGB24 request can take an ARGB
  // pixmap's memory.
  EXPECT_EQ(second->px.size(), size_t(w) * size_t(h));
  EXPECT_EQ(second->format, kRGB24);
  PixmapPtr third = NewPixmapToFill(w, h, kARGB32);
  EXPECT_NE(third->px.data(), memory) << "the spare serves once";

  PixmapPtr alsoHeld = second;
  KeepPixelsForNextPixmap(second);
  EXPECT_EQ(alsoHeld->px.size(), size_t(w) * size_t(h)) << "a picture someone holds keeps its pixels";

  KeepPixelsForNextPixmap(std::move(third));
  PixmapPtr other = NewPixmapToFill(w + 8, h, kARGB32);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->px.size(), size_t(w + 8) * size_t(h));
  LetGoOfSparePixels();
}

TEST(PlatformPixmap, NewPixmapRefusesBadSizes) {
  // Zero and negative sides, a side over kMaxPixmapSide and a 20000 x 20000 area all give null.
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {kMaxPixmapSide + 1, 1}, {20000, 20000}})
    EXPECT_EQ(NewPixmap(w, h, kARGB32), nullptr) << w << "x" << h;
  auto p = RefPixmap(kARGB32);
  auto c = CopyPixmap(p);
  WritePixel(c, 0, 0, 0xFFFFFFFF);
  // A write to the copy must leave the original's pixel as it was.
  EXPECT_EQ(ReadPixel(p, 0, 0), RefPixel(0, 0)) << "copy must be deep";
}

TEST(PlatformPixmap, ScaleInterpolatesAndKeepsFormat) {
  auto p = NewPixmap(2, 1, kRGB24);
  WritePixel(p, 0, 0, 0xFF000000);
  WritePixel(p, 1, 0, 0xFFC8C8C8);
  auto s = ScalePixmap(p, 4, 1);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->format, kRGB24);
  // Pixel centres at source x = -0.25, 0.25, 0.75, 1.25 (clamped to the edges).
  uint32_t expected[] = {0xFF000000, 0xFF323232, 0xFF969696, 0xFFC8C8C8};
  // Between source centres 0 and 1 the value runs linearly from 0 to 200: a quarter of the way is
  // 50 (0x32), three quarters 150 (0x96).
  for (int x = 0; x < 4; ++x) EXPECT_EQ(ReadPixel(s, x, 0), expected[x]) << x;

  // A zero or negative target size gives null.
  EXPECT_EQ(ScalePixmap(p, 0, 1), nullptr);
  EXPECT_EQ(ScalePixmap(p, 3, -1), nullptr);
}

TEST(PlatformPixmap, ScaleDownAveragesInsteadOfAliasing) {
  auto checker = NewPixmap(400, 300, kRGB24);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) WritePixel(checker, x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
  // Every output pixel must be within 4 of mid grey, though 400/13 and 300/9 are not whole and the
  // checker changes every pixel.
  auto s = ScalePixmap(checker, 13, 9);  // factors that do not divide evenly
  ASSERT_TRUE(s);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x) EXPECT_LE(ChannelDifference(ReadPixel(s, x, y), 0xFF808080), 4) << x << "," << y;
}

TEST(PlatformPixmap, ScaleDoesNotBleedColourOfTransparentPixels) {
  auto p = NewPixmap(8, 1, kARGB32);
  // Transparent pixels are red, opaque ones blue: any red in the result would come from pixels
  // with no alpha.
  for (int x = 0; x < 8; ++x) WritePixel(p, x, 0, x % 2 ? 0xFF0000FF : 0x00FF0000);
  for (int w : {3, 1}) {  // interpolation alone, and box reduction first
    auto s = ScalePixmap(p, w, 1);
    for (int x = 0; x < w; ++x) EXPECT_EQ(ReadPixel(s, x, 0) & 0xFFFFFF, 0x0000FFu) << w;
  }
}

TEST(PlatformPixmap, PngRoundTripKeepsPixelsAndAlpha) {
  fs::path dir = TempDir();
  // Both formats must round-trip, the format included.
  for (PixmapFormat f : {kARGB32, kRGB24}) {
    auto p = RefPixmap(f);
    std::string path = (dir / "round.png").string();
    ASSERT_TRUE(SavePixmapAsPNG(p, path, 5));
    auto q = LoadPixmap(path);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->format, f);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) EXPECT_EQ(ReadPixel(q, x, y), ReadPixel(p, x, y)) << x << "," << y;
  }
  fs::remove_all(dir);
}

TEST(PlatformPixmap, OpaquePngIsWrittenWithoutAlphaChannel) {
  fs::path dir = TempDir();
  std::string path = (dir / "opaque.png").string();
  auto p = NewPixmap(5, 3, kARGB32);
  ClearPixels(p, 0xFF102030u);
  ASSERT_TRUE(SavePixmapAsPNG(p, path, 5));
  // Offset 25 is 8 signature bytes, IHDR's length and type (8), width and height (8) and the depth
  // byte.
  auto colourType = [&] {
    std::ifstream in(path, std::ios::binary);
    in.seekg(25);  // IHDR's colour type
    return in.get();
  };
  EXPECT_EQ(colourType(), 2);  // RGB
  EXPECT_EQ(ReadPixel(LoadPixmap(path), 4, 2), 0xFF102030u);
  // One pixel with alpha below 255 must make the saver write RGBA.
  WritePixel(p, 4, 2, 0x80102030u);
  ASSERT_TRUE(SavePixmapAsPNG(p, path, 5));
  EXPECT_EQ(colourType(), 6);  // RGBA
  EXPECT_EQ(ReadPixel(LoadPixmap(path), 4, 2), 0x80102030u);
  fs::remove_all(dir);
}

// Each libpng-written variant must decode to 8-bit ARGB matching Expected; the format is kARGB32
// exactly for variants with an alpha channel or tRNS.
TEST(PlatformPixmap, PngVariantsDecodeTo8BitArgb) {
  struct Case {
    const char* name;
    PngVariant variant;
    PixmapFormat format;
  } cases[] = {
      {"grey", {PNG_COLOR_TYPE_GRAY, 8, false, false}, kRGB24},
      {"grey tRNS", {PNG_COLOR_TYPE_GRAY, 8, false, true}, kARGB32},
      {"grey+alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false}, kARGB32},
      {"palette", {PNG_COLOR_TYPE_PALETTE, 8, false, false}, kRGB24},
      {"palette tRNS", {PNG_COLOR_TYPE_PALETTE, 8, false, true}, kARGB32},
      {"rgb 16-bit", {PNG_COLOR_TYPE_RGB, 16, false, false}, kRGB24},
      {"rgba 16-bit", {PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false}, kARGB32},
      {"rgba interlaced", {PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false}, kARGB32},
      {"palette interlaced", {PNG_COLOR_TYPE_PALETTE, 8, true, true}, kARGB32},
  };
  for (const Case& c : cases) {
    Bytes png = MakePng(c.variant);
    ASSERT_FALSE(png.empty()) << c.name;
    auto p = Load(png);
    ASSERT_TRUE(p) << c.name;
    EXPECT_EQ(p->format, c.format) << c.name;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        EXPECT_EQ(ReadPixel(p, x, y), Expected(c.variant, x, y)) << c.name << " at " << x << "," << y;
  }
}

// JPEG has no alpha: a transparent part is saved over black, as the window shows it.
TEST(PlatformPixmap, JpegRoundTripIsCloseAndOpaque) {
  fs::path dir = TempDir();
  auto p = NewPixmap(32, 16, kARGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) WritePixel(p, x, y, x < 16 ? 0x40E02010 : 0xFF1040C0);
  std::string path = (dir / "round.jpg").string();
  ASSERT_TRUE(SavePixmapAsJPEG(p, path, 95));
  auto q = LoadPixmap(path);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->format, kRGB24);
  EXPECT_EQ(PixmapW(q), 32);
  EXPECT_EQ(PixmapH(q), 16);
  // The transparent half over black: 224 * 64/255 is about 56 (0x38), 32 gives 8 and 16 gives 4.
  EXPECT_LE(ChannelDifference(ReadPixel(q, 4, 4), 0xFF380804), 8);  // 0xE02010 at alpha 0x40 over black
  EXPECT_LE(ChannelDifference(ReadPixel(q, 28, 12), 0xFF1040C0), 8);
  fs::remove_all(dir);
}

// The saver encodes strips of the picture side by side and codes them at the end with tables
// fitted to their symbol counts. Sizes that leave partial blocks at the right and bottom, several
// strips, and a picture half smooth (long zero runs) and half noise (large coefficients).
TEST(PlatformPixmap, JpegSaveGivesLibjpegsOwnBytes) {
  fs::path dir = TempDir();
  const std::string path = (dir / "strips.jpg").string();
  const int sizes[][2] = {{1, 1}, {3, 200}, {200, 3}, {17, 17}, {16, 16}, {33, 47}, {257, 300}, {640, 129}};
  uint32_t seed = 7;
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    auto p = NewPixmap(w, h, kRGB24);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        seed = seed * 1103515245u + 12345u;
        // Left half a smooth gradient, right half pseudo-random colours from a fixed seed, so
        // every run builds the same picture.
        const uint32_t smooth = uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | 128;
        WritePixel(p, x, y, 0xFF000000u | (x < w / 2 ? smooth : seed >> 8));
      }
    // The raw 32-bit words, whose byte order in memory is B, G, R, X on little-endian hosts and X,
    // R, G, B otherwise, hence hostXrgb.
    Bytes pixels(p->px.size() * 4);
    std::memcpy(pixels.data(), p->px.data(), pixels.size());
    const J_COLOR_SPACE hostXrgb = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    for (int quality : {1, 75, 100}) {
      ASSERT_TRUE(SavePixmapAsJPEG(p, path, quality));
      // The saver's file must equal, byte for byte, what libjpeg writes for the same pixels and
      // quality with optimize_coding on.
      EXPECT_EQ(ReadFile(path), MakeJpeg(hostXrgb, 4, pixels, w, h, quality, true))
          << w << "x" << h << " at quality " << quality;
    }
  }
  fs::remove_all(dir);
}

TEST(PlatformPixmap, JpegGreyAndCmykBecomeRgb) {
  Bytes grey(16 * 8);
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = i % 16 < 8 ? 30 : 200;
  // Left 8 columns 30 (0x1E), right 8 columns 200 (0xC8); grey must come back with three equal
  // channels.
  auto g = Load(MakeJpeg(JCS_GRAYSCALE, 1, grey, 16, 8));
  ASSERT_TRUE(g);
  EXPECT_LE(ChannelDifference(ReadPixel(g, 2, 2), 0xFF1E1E1E), 3);
  EXPECT_LE(ChannelDifference(ReadPixel(g, 13, 5), 0xFFC8C8C8), 3);

  // libjpeg writes CMYK with an Adobe marker, i.e. inverted: stored 255 means no ink.
  Bytes cmyk;
  for (int i = 0; i < 16 * 8; ++i) {
    bool red = i % 16 < 8;
    // Inverted ink: cyan and black stored 255 mean none, magenta and yellow stored 0 mean full,
    // giving red; the second pixel has only black at 128, a mid grey.
    Bytes px = red ? Bytes{255, 0, 0, 255} : Bytes{255, 255, 255, 128};  // red; 50% black
    cmyk.insert(cmyk.end(), px.begin(), px.end());
  }
  auto c = Load(MakeJpeg(JCS_CMYK, 4, cmyk, 16, 8));
  ASSERT_TRUE(c);
  EXPECT_LE(ChannelDifference(ReadPixel(c, 2, 2), 0xFFFF0000), 6);
  EXPECT_LE(ChannelDifference(ReadPixel(c, 13, 5), 0xFF808080), 6);
}

TEST(PlatformPixmap, BmpLoadsByContentWhateverTheName) {
  fs::path dir = TempDir();
  auto p = RefPixmap(kRGB24);
  // The bytes are a BMP; the loader must go by them, not by the .png name.
  WriteFile(dir / "picture.png", MakeBmp24(p));  // misleading extension
  auto q = LoadPixmap((dir / "picture.png").string());
  ASSERT_TRUE(q);
  EXPECT_EQ(q->format, kRGB24);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(ReadPixel(q, x, y), ReadPixel(p, x, y)) << x << "," << y;
  fs::remove_all(dir);
}

TEST(PlatformPixmap, BadInputIsRefused) {
  Bytes png = MakePng({PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false});
  Bytes noise(128 * 128);  // busy content, so that half the file lies in the entropy-coded data
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 7919 % 251);
  Bytes jpeg = MakeJpeg(JCS_GRAYSCALE, 1, noise, 128, 128);
  Bytes bmp = MakeBmp24(RefPixmap(kRGB24));
  Bytes lyingBmp = bmp;
  // Byte 22 is the low byte of the height.
  lyingBmp[22] = 200;  // claims 200 rows, holds 3

  struct Case {
    const char* name;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}},
      {"png cut in half", Bytes(png.begin(), png.begin() + png.size() / 2)},
      {"png signature only", Bytes(png.begin(), png.begin() + 8)},
      {"jpeg cut in half", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
      {"jpeg without its end marker", Bytes(jpeg.begin(), jpeg.end() - 2)},
      {"bmp cut short", Bytes(bmp.begin(), bmp.end() - 5)},
      {"bmp lying about its height", lyingBmp},
      {"png claiming 100000x100000", PngHeaderOnly(100000, 100000)},
      {"png over the pixel limit", PngHeaderOnly(20000, 20000)},
  };
  // Each must give null, not a partial pixmap.
  for (const Case& c : cases) EXPECT_EQ(Load(c.data), nullptr) << c.name;
  // A null pointer with a non-zero size is refused too.
  EXPECT_EQ(LoadPixmapFromMemory(nullptr, 10), nullptr);
}

TEST(PlatformPixmap, LoadPixmapRefusesMissingFilesFoldersAndTextNamedJpg) {
  fs::path dir = TempDir();
  WriteFile(dir / "notes.jpg", Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'});
  WriteFile(dir / "empty.png", {});
  // A text file named .jpg, an empty .png, a missing path and a folder all give null.
  for (fs::path p : {dir / "notes.jpg", dir / "empty.png", dir / "missing.png", dir})
    EXPECT_EQ(LoadPixmap(p.string()), nullptr) << p;
  fs::remove_all(dir);
}

TEST(PlatformPixmap, SaveFailsCleanlyWhereNoFileCanBeWritten) {
  fs::path dir = TempDir();
  WriteFile(dir / "plain", Bytes{1});
  auto p = RefPixmap(kARGB32);
  // A path below a plain file, a path below a missing folder, and the folder itself: both savers
  // must return false.
  for (fs::path target : {dir / "plain" / "out.png", dir / "missing" / "out.png", dir}) {
    EXPECT_FALSE(SavePixmapAsPNG(p, target.string(), 5)) << target;
    EXPECT_FALSE(SavePixmapAsJPEG(p, target.string(), 75)) << target;
  }
  EXPECT_TRUE(fs::is_directory(dir)) << "a failed save must not remove the folder it was given";
  EXPECT_FALSE(fs::exists(dir / "missing"));
  // A null pixmap is refused without creating the file.
  EXPECT_FALSE(SavePixmapAsPNG(nullptr, (dir / "null.png").string(), 5));
  EXPECT_FALSE(fs::exists(dir / "null.png"));
  fs::remove_all(dir);
}

// A device is no file to save to: refused, and left as it is.
TEST(PlatformPixmap, SaveToADeviceIsRefusedAndLeavesIt) {
  struct stat st {};
  // /dev/full is a character device on which every write fails; without it the test is skipped.
  if (stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no /dev/full";
  auto p = NewPixmap(64, 64, kARGB32);
  EXPECT_FALSE(SavePixmapAsPNG(p, "/dev/full", 5));
  EXPECT_FALSE(SavePixmapAsJPEG(p, "/dev/full", 75));
  // Still a character device afterwards, so the save did not replace it with a file.
  ASSERT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}
