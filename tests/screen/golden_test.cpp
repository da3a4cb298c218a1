// Recorded results of every filter for a table of settings: the bytes lumora-batch writes (and the
// pixels in them), and in the window the preview on the canvas just before Enter and the applied
// result. Refactoring must leave all of them as they are. A deliberate change of a result records
// its new hashes: a failure prints the row to paste.
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/history.h"
#include "app/program.h"
#include "codec/picture_files.h"
#include "tests/batch_support.h"
#include "tools/batch_cli.h"
#include "screen_fixture.h"

namespace {

// FNV-1a, 64 bits.
uint64_t Hash(const void* data, size_t size, uint64_t h = 14695981039346656037ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  // Each byte is XORed in and then multiplied by the FNV prime. Passing the previous result as `h`
  // continues the same hash, so hashing two pieces one after the other equals hashing their
  // concatenation.
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// A null pixmap hashes to 0. Otherwise the width and height are hashed first, so two pictures with
// the same pixel sequence but different shapes (2 x 3 against 3 x 2) still differ.
uint64_t PixelsHash(const PixmapPtr& p) {
  if (!p) return 0;
  const int size[2] = {PixmapW(p), PixmapH(p)};
  uint64_t h = Hash(size, sizeof size);
  for (int y = 0; y < PixmapH(p); ++y)
    for (int x = 0; x < PixmapW(p); ++x) {
      // Pixels are taken through ReadPixel in row-major order. Each 32-bit value is hashed as its
      // in-memory bytes, so the recorded numbers assume the host's byte order.
      const uint32_t c = ReadPixel(p, x, y);
      h = Hash(&c, sizeof c, h);
    }
  return h;
}

std::string Hex(uint64_t h) {
  // "0x", 16 digits and the terminator need 19 bytes. Padding to 16 digits makes the printed text
  // match the table's literals.
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, h);
  return text;
}

// Structure in every channel, no symmetry about any axis or the centre, and (for the PNG) every
// alpha from 0 up.
PixmapPtr GoldenPicture(int w, int h, bool alpha) {
  // Without alpha the picture is kRGB24 and every pixel gets alpha 255.
  PixmapPtr p = NewPixmap(w, h, alpha ? kARGB32 : kRGB24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The alpha is (x*3 + y*11) mod 256: pixel (0,0) gets 0, (1,0) gets 3 and (0,1) gets 11.
      // Because 3 and 11 leave different remainders mod 3, a 131 x 87 picture reaches every value
      // from 0 to 255.
      const uint32_t a = alpha ? uint32_t((x * 3 + y * 11) % 256) : 255u;
      WritePixel(p, x, y, a << 24 | (TestPicturePixel(x, y) & 0xFFFFFF));
    }
  return p;
}

// A row run by BatchWritesTheRecordedBytes.
struct BatchCase {
  const char* input;  // "in.png" (131 x 87, alpha) or "in.jpg" (203 x 157): JPEG to JPEG streams
  const char* args;   // the filter (or chain) and its parameters
  const char* output;
  // `bytes` hashes the output file as written and `pixels` hashes its decoded pixels. Keeping both
  // lets a failure tell an encoder change from a pixel change.
  uint64_t bytes, pixels;
};

// Every row reads the same two input files written at the start of the test. The same arguments
// can appear with different inputs or outputs, such as concentric to out.jpg from both the PNG and
// the JPEG.
const BatchCase kBatchCases[] = {
    // clang-format off
    {"in.png", "mirror-axis", "out.png", 0x91430dde50ee5a47, 0x1758db53b32a1c51},
    {"in.png", "mirror-axis angle=33.5 centerx=20", "out.png", 0xa9be632b7422a46d, 0x53de0ed2a76da007},
    {"in.png", "rotation-mirror", "out.png", 0xc393887c46060a23, 0x5a1b73bc5586b1fc},
    {"in.png", "rotation-mirror angle=100 width=72 centery=10", "out.png", 0x5c33c1536297c328, 0x79391e9cfbae72df},
    {"in.png", "axis-distortion", "out.png", 0xdb70846183164505, 0xbff0149ef814c0e7},
    {"in.png", "axis-distortion amplitude=-7.5 frequency=3 angle=30", "out.png", 0x50448c75bfdc58b3, 0xa40ce602fb0eb03e},
    {"in.png", "two-axes-distortion", "out.png", 0xd9db351ee57f5a46, 0x7a6a2cc480bdae4b},
    {"in.png", "two-axes-distortion amplitude=4 angle=-20 centerx=50", "out.png", 0x873181f054a6a8f4, 0x50d66585bb698f04},
    {"in.png", "concentric", "out.png", 0x750b4de41120a7d2, 0xf152e32df7505bea},
    {"in.png", "concentric wave=cosine", "out.png", 0xcb5c9c7bfac89854, 0xd5f483654f20376c},
    {"in.png", "concentric wave=tangent amplitude=6 frequency=9", "out.png", 0x229084b8ef6c607e, 0x482ae12e33621076},
    {"in.png", "swirl", "out.png", 0x6d5090b37301ee6c, 0x95e5f88eed6327d8},
    {"in.png", "swirl strength=-73.5 falloff=3 centerx=10 centery=30", "out.png", 0x4c7335491846eb4d, 0x4fc500360abaf54b},
    {"in.png", "double-swirl", "out.png", 0xe3f166eb573e8344, 0x04f0b53502664cba},
    {"in.png", "double-swirl strength=55 falloff=2.5", "out.png", 0x21f3de802ad1354b, 0x5f759721d7ec7c87},
    {"in.png", "perspective", "out.png", 0x2547d65a4e1b31f9, 0x93edd5485bb7d229},
    {"in.png", "perspective depth=0.1 tilt=0.7 vanishing=0.8 light=0.3", "out.png", 0x080886cc7207c244, 0x8ba41826bb2da537},
    {"in.png", "color-reduction red-step=32 green-step=7 blue-step=100 offset=0.5", "out.png", 0x1c1e4c08f043ab2e, 0x46ad48eafccca3a5},
    {"in.png", "partial-toning", "out.png", 0x7ed104f05f6ce647, 0x549c734a84809c9a},
    {"in.png", "partial-toning pattern=bands angle=30", "out.png", 0xa2e1a4628425dc76, 0x01a166611d51fbfb},
    {"in.png", "partial-toning pattern=checks size=0.4 left=10,200,30", "out.png", 0x13f2f72a16223d06, 0x29b94ec755d296bc},
    {"in.png", "partial-toning pattern=sectors right-strength=-0.5 centerx=60", "out.png", 0xbc39d11418e52356, 0xf14d2241e110aab0},
    {"in.png", "rgb-permutation", "out.png", 0xfea174805d492b1f, 0x1f09606eb99918fb},
    {"in.png", "rgb-permutation red=10,200,30 invert-green=1", "out.png", 0xa88facc7075179c6, 0xf9c0d0a525ea46bf},
    {"in.png", "rgb-permutation random=7", "out.png", 0xaa46cbe02fa37d53, 0xafd9cecfaa1a0934},
    {"in.png", "pixel-manipulation", "out.png", 0xfb9ed419e750c567, 0x4e699c5b854b48c1},
    {"in.png", "pixel-manipulation type=glass-mosaic", "out.png", 0xf144ee798c4c7263, 0xc2371d1c21b99d2d},
    {"in.png", "pixel-manipulation type=pixelate width=0.1", "out.png", 0x8c50e6dfac0c5610, 0x129d5334b25882d3},
    {"in.png", "pixel-manipulation type=sand seed=5", "out.png", 0xa1652cd1096f1766, 0x75773bbdf9c14645},
    {"in.png", "pixel-manipulation type=sand state=12345 width=0.3", "out.png", 0xd80ef354d4900567, 0x3a8922896a0cc488},
    {"in.png", "texture", "out.png", 0xd12772a9db0ae92a, 0x8b89a3ce74331b39},
    {"in.png", "texture texture=7 zoom=0.5 strength=0.9 shiftx=0.1", "out.png", 0x4e2ca5a0b3c59a8e, 0xa353a167535a8849},
    {"in.png", "swirl strength=45 | mirror-axis angle=0", "out.png", 0xe4cc9ff1c929b155, 0x62be852776069126},
    {"in.png", "concentric", "out.jpg", 0xce116b51f6bd886f, 0xcf7a1d53b516e08c},
    {"in.jpg", "mirror-axis", "out.jpg", 0x7f0f37869969943b, 0xab48c9a2b12cb0fd},
    {"in.jpg", "mirror-axis angle=200", "out.jpg", 0x64551aa4ef352d54, 0x66c4a216a4a773c2},
    {"in.jpg", "rotation-mirror", "out.jpg", 0xf3500cd9b072e300, 0x31efd216efad7f65},
    {"in.jpg", "axis-distortion", "out.jpg", 0x3d470e0afa17ed7f, 0x607f6c714e020333},
    {"in.jpg", "axis-distortion amplitude=9 angle=120", "out.jpg", 0xd3a6d26b14c48651, 0xa964c519bc46aa1f},
    {"in.jpg", "two-axes-distortion", "out.jpg", 0x0d7f5f3247531c2b, 0x2a3d06b78442b374},
    {"in.jpg", "concentric", "out.jpg", 0x97621006419ca9b7, 0x239098e34bd8320f},
    {"in.jpg", "concentric wave=tangent", "out.jpg", 0x354e557954a0be72, 0x6b7a9f5d1576d8b0},
    {"in.jpg", "swirl", "out.jpg", 0xf301dfe68ad8e28d, 0xe568a9931c946105},
    {"in.jpg", "swirl strength=-90 falloff=2 centerx=180", "out.jpg", 0x777abbddee713e41, 0x05721020af7a2f5e},
    {"in.jpg", "double-swirl", "out.jpg", 0xcd8a5b4aaca30dc6, 0x00cf09c58a2f56ea},
    {"in.jpg", "perspective", "out.jpg", 0x65700bdccbf7f23f, 0x8c6eaaa0449017f8},
    {"in.jpg", "color-reduction red-step=20 blue-step=3", "out.jpg", 0x232e51f685b9bfb9, 0x230c5b2d6e0e5a7b},
    {"in.jpg", "partial-toning", "out.jpg", 0xfcfc44791eb13d2b, 0x7bf4385663ca42a9},
    {"in.jpg", "partial-toning pattern=sectors", "out.jpg", 0xfd837b40f1eb2c26, 0x4c0e4f88ca6a1ca9},
    {"in.jpg", "rgb-permutation green=30,40,50 invert-red=1", "out.jpg", 0xa635ae9f6258e310, 0x604572d7f0dd25a3},
    {"in.jpg", "pixel-manipulation", "out.jpg", 0x158b218b05a15be4, 0xdcb5d6f87e479649},
    {"in.jpg", "pixel-manipulation type=glass-mosaic", "out.jpg", 0x7cd23051cbb33a63, 0xa0189907c1be2b6b},
    {"in.jpg", "pixel-manipulation type=pixelate", "out.jpg", 0xa581b8bad50c78d9, 0x9ab2f30642bb6ee4},
    {"in.jpg", "pixel-manipulation type=sand seed=3", "out.jpg", 0x20e091bb5762ec8a, 0xfbb64b04a4fbe41a},
    {"in.jpg", "texture texture=12", "out.jpg", 0x6d06b273de6b6844, 0xf26c8b64265276e0},
    {"in.jpg", "swirl", "out.png", 0x8ce182f8af2fc37d, 0x7011ded2a5b7c77c},
    // clang-format on
};

// Splits on whitespace, so each name=value and each "|" of a chain becomes its own argument.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

std::string FileBytes(const std::string& path) {
  // Binary mode keeps the bytes exactly as written, with no newline translation, so the hash
  // covers the real file.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Adds nothing to ScreenTest. It gives the batch test its own suite and serves as the base of
// GoldenWindowTest.
class GoldenTest : public ScreenTest {};

TEST_F(GoldenTest, BatchWritesTheRecordedBytes) {
  // The inputs are written once for all rows. Every recorded hash depends on their pictures, sizes
  // and save settings, so changing any of these changes every row.
  ASSERT_TRUE(SavePixmapAsPNG(GoldenPicture(131, 87, true), Path("in.png"), 5));
  ASSERT_TRUE(SavePixmapAsJPEG(GoldenPicture(203, 157, false), Path("in.jpg"), 90));
  for (const BatchCase& c : kBatchCases) {
    // Names the failing row in gtest's output.
    SCOPED_TRACE(std::string(c.input) + " " + c.args + " " + c.output);
    std::vector<std::string> args = Words(c.args);
    // The input and output paths follow the filter words, as in a lumora-batch command line.
    args.push_back(Path(c.input));
    args.push_back(Path(c.output));
    const BatchRun run = RunBatchCommand(args);
    // An ASSERT inside the loop ends the whole test, so the rows after a failed run are not
    // checked.
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = FileBytes(Path(c.output));
    const uint64_t bytesHash = Hash(bytes.data(), bytes.size());
    const uint64_t pixelsHash = PixelsHash(LoadPixmap(Path(c.output)));
    EXPECT_EQ(pixelsHash, c.pixels) << "pixels differ";
    // When only the bytes differ, the message says the pixels stayed the same. That points at the
    // encoder rather than the filter.
    EXPECT_EQ(bytesHash, c.bytes) << (pixelsHash == c.pixels ? "the same pixels, other bytes" : "");
    // The printed line has the table's own layout and carries both current hashes, even if only
    // one changed, so it can replace the old row as it is.
    if (bytesHash != c.bytes || pixelsHash != c.pixels)
      std::printf("    {\"%s\", \"%s\", \"%s\", %s, %s},\n", c.input, c.args, c.output, Hex(bytesHash).c_str(),
                  Hex(pixelsHash).c_str());
  }
}

// What the user does in a dialog before Enter; the window's coordinates are the dialogs' own.
using Act = std::function<void(ScreenTest&)>;

// A row run by WindowShowsAndAppliesTheRecordedPixels.
struct WindowCase {
  // Passed to OpenFilter to choose the dialog.
  int cell;  // filter-list cell
  const char* what;
  // May be null: the dialog is then applied at its start values.
  Act act;
  // `canvas` hashes the raw canvas just before Enter; `result` hashes the applied pixmap.
  uint64_t canvas, result;
};

class GoldenWindowTest : public GoldenTest {
 public:
  // The wheel turned over slider k (1..5) of the dialog frame.
  static Act Wheel(int k, int notches) {
    // Six x positions, indexed 0 to 5; Wheel(0, 30) in the table uses index 0. The wheel turns 19
    // pixels right of the entry at y = 200, so Wheel(3, 4) turns four notches at (599, 200).
    static const int kSliderX[] = {52, 117, 182, 580, 645, 710};
    return [=](ScreenTest& t) { static_cast<GoldenWindowTest&>(t).WheelAt(kSliderX[k] + 19, 200, notches, false); };
  }
  static Act CtrlWheel(int notches) {
    // Ctrl held over the preview point (350, 240).
    return [=](ScreenTest& t) { static_cast<GoldenWindowTest&>(t).WheelAt(350, 240, notches, true); };
  }
  static Act CtrlDrag(int x, int y) {
    // The qualification is needed because the static CtrlDrag(int, int) declared here hides the
    // base's CtrlDrag. Every drag starts at (350, 240).
    return [=](ScreenTest& t) { static_cast<GoldenWindowTest&>(t).ScreenTest::CtrlDrag(350, 240, x, y); };
  }
  static Act ClickAt(int x, int y) {
    return [=](ScreenTest& t) { static_cast<GoldenWindowTest&>(t).Click(x, y); };
  }
  static Act All(std::vector<Act> acts) {
    // The acts are copied into the closure and run in the listed order.
    return [=](ScreenTest& t) {
      for (const Act& a : acts) a(t);
    };
  }

 private:
  void WheelAt(int x, int y, int notches, bool ctrl) {
    // Key 162 is pressed before the pointer moves and released only after the wheel turns, so the
    // turn happens with Ctrl down.
    if (ctrl) Then(Key(162, true));
    Then(Mouse(x, y));
    // The Wait(1) steps put the move, the turn and the release in separate waits instead of one.
    Wait(1);
    Then([=](InputState& in) { in.wheel += notches; });
    Wait(1);
    if (ctrl) Then(Key(162, false));
  }
};

using W = GoldenWindowTest;
// The cells are 44 pixels apart from x = 26, and 22 more is the middle of cell n (1 for the
// first). For example, TextureCell(5) = 26 + 176 + 22 = 224.
constexpr int TextureCell(int n) { return 26 + 44 * (n - 1) + 22; }

// Every row runs on the same 121 x 91 picture without alpha; rows with the same cell try different
// options or inputs.
const WindowCase kWindowCases[] = {
    {0, "mirror axis", nullptr, 0xba480553afca6044, 0xd7f5603cef8b5164},
    {0, "mirror axis, Ctrl+wheel, Ctrl+drag", W::All({W::CtrlWheel(7), W::CtrlDrag(300, 200)}), 0xaa2501205eb1bfc6, 0xbb929202e11f4aa2},
    {1, "rotation mirror", nullptr, 0x4461fc6a725a6156, 0x682d07a8ebb5723e},
    {1, "rotation mirror, slider 3, Ctrl+drag", W::All({W::Wheel(3, 4), W::CtrlDrag(390, 280)}), 0xc7bb2ad9f6ba6da4, 0x63c068c808efdc68},
    {2, "axis distortion", nullptr, 0x53d74811945101fc, 0xb44a9c0adba5a59c},
    {2, "axis distortion, angle slider, Ctrl+drag", W::All({W::Wheel(5, 3), W::CtrlDrag(420, 300)}), 0xe8951b2421dca3e3, 0x4fdd8460cb3700d8},
    {3, "two axes", nullptr, 0xc0554fdb498a929e, 0xdc8e9b6e541df6b6},
    {3, "two axes, Ctrl+wheel", W::CtrlWheel(-20), 0x97aeaeb03ad0aecb, 0x141c25d8f4a4a014},
    {4, "concentric", nullptr, 0x1f9c2c25f4916124, 0xcb993bd854c24273},
    {4, "concentric, cosine", W::ClickAt(350, 39), 0xc522353502042e2e, 0xe95b428b4a9acd7d},
    {4, "concentric, tangent, Ctrl+wheel", W::All({W::ClickAt(450, 39), W::CtrlWheel(5)}), 0xcb07fdd3713b3c33, 0x23777f00178db079},
    {5, "swirl", nullptr, 0xb3521703fc76ceff, 0x8c4ae23d6b61aedf},
    {5, "swirl, Ctrl+wheel, slider 4, Ctrl+drag",
     W::All({W::CtrlWheel(-12), W::Wheel(4, 5), W::CtrlDrag(320, 220)}), 0x6f7bccee5b3d0974, 0xa6548dc36266c1eb},
    {6, "double swirl", nullptr, 0x6e7c75645245cb20, 0x5f54444986e95140},
    {6, "double swirl, Ctrl+wheel, slider 3", W::All({W::CtrlWheel(6), W::Wheel(3, -4)}), 0xc8be07eba3474bf2, 0x1c6d8185602034b5},
    {7, "tile copy", nullptr, 0xb9ccdf1049b894d2, 0xb82c8cbd3fd4ac0a},
    {7, "glass mosaic, left slider", W::All({W::ClickAt(350, 39), W::Wheel(2, 3)}), 0xe458e302b9446012, 0xb0388213ecd01bdc},
    {7, "pixelate", W::ClickAt(450, 39), 0x3bf7fc8bd35767a5, 0xd9c4dae3d90b9954},
    {7, "sand", W::ClickAt(550, 39), 0xac615c008114b922, 0x758d173225d2fa80},
    {8, "texture", nullptr, 0x2ad4d423ce1f0c1d, 0x92ac97b6e8a140ab},
    {8, "texture 5, Ctrl+wheel", W::All({W::ClickAt(TextureCell(5), 42), W::CtrlWheel(4)}), 0x22215d7ed7b08d2a, 0xde39416cfce86e94},
    {9, "perspective", nullptr, 0xc65038c6a719a7b3, 0x87a00542531e2c21},
    {9, "perspective, slider 3, Ctrl+wheel", W::All({W::Wheel(3, 6), W::CtrlWheel(-3)}), 0x501e09cfaab1ea66, 0xc24f703b0e62a93e},
    {10, "partial toning", nullptr, 0x0b9bdd2e899cf0e3, 0x111d9ccd6754cd8a},
    {10, "partial toning, bands, Ctrl+drag", W::All({W::ClickAt(250, 39), W::CtrlDrag(380, 230)}), 0x18557b9eb37e9bbe, 0xef33ec691e7ef577},
    {10, "partial toning, checks", W::ClickAt(350, 39), 0xc25b210f5247a763, 0xfb543049dbf3e2cc},
    {10, "partial toning, sectors, Ctrl+wheel", W::All({W::ClickAt(550, 39), W::CtrlWheel(3)}), 0x909e68aa1a3d1e9a, 0xe1c23f6244f1bf0c},
    {11, "RGB permutation", nullptr, 0x129a4ea28a322497, 0xc675d133d3acbd4b},
    {11, "RGB permutation, random, inversion slider", W::All({W::ClickAt(400, 45), W::Wheel(0, 30)}), 0x0c12e82ec970fbc9, 0x9e0e911c6458910e},
    {12, "colour reduction", nullptr, 0x587c1f1c90dfc00e, 0xa01b2a9ebb0fb71c},
    {12, "colour reduction, sliders 1 and 3, Ctrl+wheel", W::All({W::Wheel(1, -30), W::Wheel(3, -60), W::CtrlWheel(-10)}), 0x1a6938517811cc65, 0xed0a108962d2a0fe},
};

TEST_F(GoldenWindowTest, WindowShowsAndAppliesTheRecordedPixels) {
  for (const WindowCase& c : kWindowCases) {
    SCOPED_TRACE(c.what);
    // TearDown then SetUp gives each row a fresh fixture, so no dialog state or result carries
    // over from the previous row.
    TearDown();
    SetUp();
    StartLumora(GoldenPicture(121, 91, false));
    // The actions, the canvas capture and Enter are all scripted before OpenFilter, whose dialog
    // then consumes them in that order.
    if (c.act) c.act(*this);
    Wait(2);
    uint64_t canvas = 0;
    // Runs as a scripted step, so it sees the preview the dialog drew after the actions and the
    // Wait(2), before Enter applies.
    Then([&](InputState&) { canvas = Hash(CanvasPixels(), sizeof(uint32_t) * kCanvasW * kCanvasH); });
    Tap(13);
    OpenFilter(c.cell);
    // Result 0 is the loaded picture, so 1 means exactly one applied result was added.
    ASSERT_EQ(LastResult, 1);
    const uint64_t result = PixelsHash(ResultPixmaps[1]);
    EXPECT_EQ(canvas, c.canvas) << "the preview differs";
    EXPECT_EQ(result, c.result) << "the result differs";
    // A lambda cannot be printed, so the row comes out with "..." in place of its act, which must
    // be filled in from the old row.
    if (canvas != c.canvas || result != c.result)
      std::printf("    {%d, \"%s\", ..., %s, %s},\n", c.cell, c.what, Hex(canvas).c_str(), Hex(result).c_str());
  }
}

}  // namespace
