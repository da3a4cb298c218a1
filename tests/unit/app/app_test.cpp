// Pure parts of the application shell: view fit, wheel zoom, save names, settings file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/menu.h"
#include "app/preview_size_dialog.h"
#include "app/settings.h"
#include "app/state.h"
#include "app/view.h"
#include "controls/mouse_region.h"

namespace {

// One fitting case: a picture size, and the zoom and top-left corner FitView must give for it.
struct FitCase {
  int w, h;
  float zoom;
  int x, y;
};

TEST(FitView, FitsLongerSideAndCentres) {
  // The corners match 160 + (480 - w * zoom) / 2 and 24 + (480 - h * zoom) / 2 cut to whole
  // pixels, with the zoom 480 over the longer side but never above 1. So 1 x 1 gives 160 + 239.5,
  // which is 399, and 300 x 600 gives 279, not 280, because 480.0f / 600 lies just above 0.8.
  const FitCase cases[] = {
      {1000, 500, 480.0f / 1000, 160, 144}, {640, 480, 0.75f, 160, 84},
      {300, 600, 480.0f / 600, 279, 24},    {800, 600, 480.0f / 800, 160, 83},
      {200, 100, 1.0f, 300, 214},           {481, 481, 480.0f / 481, 160, 24},
      {480, 480, 1.0f, 160, 24},            {1, 1, 1.0f, 399, 263},
  };
  for (const FitCase& c : cases) {
    ResetProgramData();
    CurrentImageW = c.w;
    CurrentImageH = c.h;
    FitView();
    // The zoom must equal exactly the float 480.0f divided by the longer side, not merely come
    // near it.
    EXPECT_EQ(ViewZoom, c.zoom) << c.w << "x" << c.h;
    EXPECT_EQ(ViewX, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(ViewY, c.y) << c.w << "x" << c.h;
  }
}

// Builds a region over the 480 x 480 view at (160, 24), with activ and wheelactiv both 1 and the
// touch point at (x, y). In that state a wheel turn zooms.
TRectMouseInteraction WheelAt(int x, int y) {
  TRectMouseInteraction region = TRectMouseInteraction::build(160, 24, 480, 480);
  region.activ = 1;
  region.wheelactiv = 1;
  region.Touchposition = {x, y};
  return region;
}

TEST(MainView, WheelZoomStepsByATenthAndStopsAtATenth) {
  ResetProgramData();
  CurrentImageW = 1000;
  CurrentImageH = 500;
  FitView();
  // Fitting 1000 x 500 gives 0.48. Each notch takes 0.1 off, giving 0.38, 0.28 and 0.18. The next
  // notch would give 0.08, so the zoom stops at 0.1, and a further notch leaves it there.
  const float expected[] = {0.38f, 0.28f, 0.18f, 0.1f, 0.1f};
  for (float zoom : expected) {
    HandleViewInteraction(WheelAt(400, 264), 1);  // one notch away from the user
    EXPECT_NEAR(ViewZoom, zoom, 1e-6);
  }
  EXPECT_GE(ViewZoom, 0.1f);
}

TEST(MainView, WheelZoomKeepsThePixelUnderThePointer) {
  ResetProgramData();
  CurrentImageW = 200;
  CurrentImageH = 100;
  FitView();  // 1:1 at (300, 214)
  HandleViewInteraction(WheelAt(400, 264), -1);
  EXPECT_FLOAT_EQ(ViewZoom, 1.1f);
  // Picture pixel (100, 50) was under the pointer and stays there to within a pixel: 1.1f lies
  // slightly above 1.1, so 400 - 100 * 1.1f truncates to 289.
  EXPECT_EQ(ViewX, 289);
  // The same holds for row 50: 50 * 1.1f lies slightly above 55, so 264 minus it truncates to 208.
  EXPECT_EQ(ViewY, 208);
}

TEST(MainView, WheelActsOnlyWhenTurnedOverTheView) {
  ResetProgramData();
  CurrentImageW = 1000;
  CurrentImageH = 500;
  FitView();
  const float fitted = ViewZoom;
  // The flag of an earlier turn stays set after the pointer left, and a frame without a turn
  // carries 0 notches: neither may zoom.
  TRectMouseInteraction left = WheelAt(400, 264);
  left.activ = 0;
  HandleViewInteraction(left, 1);
  HandleViewInteraction(WheelAt(400, 264), 0);
  // Exact equality: neither call may move the zoom, not even by rounding.
  EXPECT_EQ(ViewZoom, fitted);
}

TEST(MainView, DragFollowsThePointerFromTheGrabPoint) {
  ResetProgramData();
  ViewX = 160;
  ViewY = 84;
  TRectMouseInteraction region = TRectMouseInteraction::build(160, 24, 480, 480);
  // activ 2 records the grab point (300, 200) against the corner (160, 84). activ 3 then moves the
  // corner by the pointer's offset from that point.
  region.activ = 2;
  region.Touchposition = {300, 200};
  HandleViewInteraction(region, 0);
  region.activ = 3;
  region.Moveposition = {250, 260};
  HandleViewInteraction(region, 0);
  // (250, 260) is 50 left of and 60 below the grab point, so the corner goes from (160, 84) to
  // (110, 144).
  EXPECT_EQ(ViewX, 110);
  EXPECT_EQ(ViewY, 144);
}

TEST(SaveTarget, ExtensionRules) {
  struct Case {
    const char* chosen;
    const char* path;
    bool jpeg;
  } cases[] = {
      {"x.PNG", "x.PNG", false},          {"x.png", "x.png", false},
      {"BILD.JPG", "BILD.JPG", true},     {"a/b.jpg", "a/b.jpg", true},
      {"x.jpeg", "x.jpeg", true},         {"X.JpEg", "X.JpEg", true},
      {".jpeg", ".jpeg", true},           {"x.jpeg.", "x.jpeg..png", false},
      {"xjpeg", "xjpeg.png", false},      {"bild", "bild.png", false},
      {"png", "png.png", false},          {".png", ".png", false},
      {"x.bmp", "x.bmp.png", false},
  };
  for (const Case& c : cases) {
    const SaveTarget t = SaveTargetFor(c.chosen);
    EXPECT_EQ(t.path, c.path) << c.chosen;
    EXPECT_EQ(t.jpeg, c.jpeg) << c.chosen;
  }
}

TEST(Settings, ParseAcceptsOnlyFourBytesInRange) {
  // The four bytes are read little-endian and accepted only from 100 to 300. Here 2C 01 is 0x012C,
  // which is 300.
  EXPECT_EQ(ParseSettings(std::string("\xC8\0\0\0", 4)), 200);
  EXPECT_EQ(ParseSettings(std::string("\x64\0\0\0", 4)), 100);
  EXPECT_EQ(ParseSettings(std::string("\x2C\x01\0\0", 4)), 300);
  EXPECT_EQ(ParseSettings(std::string("\x63\0\0\0", 4)), -1);      // 99
  EXPECT_EQ(ParseSettings(std::string("\x2D\x01\0\0", 4)), -1);    // 301
  EXPECT_EQ(ParseSettings(std::string("\xC8\0\0\x80", 4)), -1);    // negative
  EXPECT_EQ(ParseSettings(std::string("\xC8\0\0", 3)), -1);        // short
  EXPECT_EQ(ParseSettings(std::string("\xC8\0\0\0\0", 5)), -1);    // long
  EXPECT_EQ(ParseSettings(""), -1);
}

class SettingsFile : public ::testing::Test {
 protected:
  // Points SettingsPath at a file named by the process id and removes any left over, so each test
  // starts with no file.
  void SetUp() override {
    ResetProgramData();
    path_ = std::filesystem::temp_directory_path() / ("lumora-settings-" + std::to_string(getpid()));
    SettingsPath = path_.string();
    std::filesystem::remove(path_);
  }
  void TearDown() override { std::filesystem::remove(path_); }
  void Put(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string Get() {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path path_;
};

TEST_F(SettingsFile, WritesFourLittleEndianBytesAndReadsThemBack) {
  PreviewW = 300;
  WriteSettings();
  EXPECT_EQ(Get(), std::string("\x2C\x01\0\0", 4));
  // No file named SettingsPath plus ".tmp" may remain after the write.
  EXPECT_FALSE(std::filesystem::exists(SettingsPath + ".tmp"));
  PreviewW = 200;
  ReadSettings();
  EXPECT_EQ(PreviewW, 300);
}

TEST_F(SettingsFile, DamagedOrMissingFileKeepsTheSizeAndIsRepairedOnWrite) {
  // 0x2710 is 10000, which is out of range, and the other two are too short. Each leaves PreviewW
  // at 200, and the next write replaces the file with C8 00 00 00.
  for (const std::string& bytes : {std::string("\x10\x27\0\0", 4), std::string("ab"), std::string()}) {
    Put(bytes);
    PreviewW = 200;
    ReadSettings();
    EXPECT_EQ(PreviewW, 200);
    WriteSettings();
    EXPECT_EQ(Get(), std::string("\xC8\0\0\0", 4));
  }
  std::filesystem::remove(path_);
  ReadSettings();
  EXPECT_EQ(PreviewW, 200);
}

// Settings kept elsewhere (a dotfiles folder, say) behind a symlink: the link stays, its target
// gets the new size, and nothing else appears beside either.
TEST_F(SettingsFile, SymlinkStaysAndItsTargetIsWritten) {
  const std::filesystem::path real = path_.string() + "-dotfiles";
  std::filesystem::create_directories(real);
  for (bool targetExists : {true, false}) {
    if (targetExists) std::ofstream(real / "lumora.ini", std::ios::binary) << std::string("\x64\0\0\0", 4);
    std::filesystem::create_symlink(real / "lumora.ini", path_);
    PreviewW = 250;
    WriteSettings();
    EXPECT_TRUE(std::filesystem::is_symlink(path_)) << targetExists;
    std::ifstream in(real / "lumora.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\xFA\0\0\0", 4)) << targetExists;
    // The target folder holds exactly one entry, the target itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(real), {}), 1) << targetExists;
    std::filesystem::remove(path_);
    std::filesystem::remove(real / "lumora.ini");
  }
  std::filesystem::remove_all(real);
}

TEST_F(SettingsFile, UnwritableFolderIsSkippedSilently) {
  // The parent folder does not exist. WriteSettings must return without creating it or the file.
  SettingsPath = (path_ / "below-a-missing-folder" / ".Lumora-1.1.ini").string();
  WriteSettings();
  EXPECT_FALSE(std::filesystem::exists(SettingsPath));
}

TEST(Settings, HomeFromTheEnvironmentOrTheUserDatabase) {
  const char* old = std::getenv("HOME");
  const std::string saved = old ? old : "";
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/home/someone/.Lumora-1.1.ini");
  // Without HOME, the path must not land in the root folder, yet it still ends in the 16-character
  // "/.Lumora-1.1.ini".
  unsetenv("HOME");
  const std::string fallback = DefaultSettingsPath();
  EXPECT_NE(fallback, "/.Lumora-1.1.ini");
  EXPECT_EQ(fallback.substr(fallback.size() - 16), "/.Lumora-1.1.ini");
  setenv("HOME", saved.c_str(), 1);
}

TEST(PreviewSize, SliderMapsOntoOneHundredToThreeHundred) {
  EXPECT_EQ(PreviewSizeForSlider(0.0f), 100);
  EXPECT_EQ(PreviewSizeForSlider(0.5f), 200);
  // Sizes are 100 + 200 * s cut to a whole number: 0.333 gives 166.6, which becomes 166.
  EXPECT_EQ(PreviewSizeForSlider(0.333f), 166);
  EXPECT_EQ(PreviewSizeForSlider(1.0f), 300);
}

}  // namespace
