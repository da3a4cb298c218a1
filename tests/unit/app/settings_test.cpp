// The settings file: its four bytes, where it lives, and what a damaged or missing one gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/settings.h"
#include "app/state.h"

namespace {

TEST(Settings, ParseAcceptsOnlyFourBytesInRange) {
  // The four bytes are read as a little-endian integer: C8 is 200, and 2C 01 is 0x012C, which is
  // 300. Only 100 to 300 inclusive is accepted, and everything else gives -1.
  EXPECT_EQ(ParseSettings(std::string("\xC8\0\0\0", 4)), 200);
  EXPECT_EQ(ParseSettings(std::string("\x64\0\0\0", 4)), 100);
  EXPECT_EQ(ParseSettings(std::string("\x2C\x01\0\0", 4)), 300);
  EXPECT_EQ(ParseSettings(std::string("\x63\0\0\0", 4)), -1);      // 99
  EXPECT_EQ(ParseSettings(std::string("\x2D\x01\0\0", 4)), -1);    // 301
  // A top byte of 0x80 makes the 32-bit value negative, and it is refused like any other
  // out-of-range value.
  EXPECT_EQ(ParseSettings(std::string("\xC8\0\0\x80", 4)), -1);    // negative
  EXPECT_EQ(ParseSettings(std::string("\xC8\0\0", 3)), -1);        // short
  EXPECT_EQ(ParseSettings(std::string("\xC8\0\0\0\0", 5)), -1);    // long
  EXPECT_EQ(ParseSettings(""), -1);
}

class SettingsFile : public ::testing::Test {
 protected:
  // Resets program data and points SettingsPath at a temporary file named by the process id. Any
  // leftover file is removed, so each test begins with none.
  void SetUp() override {
    ResetProgramData();
    path_ = std::filesystem::temp_directory_path() / ("lumora-settings-" + std::to_string(getpid()));
    SettingsPath = path_.string();
    std::filesystem::remove(path_);
  }
  void TearDown() override { std::filesystem::remove(path_); }
  // Writes raw bytes so that damaged contents can be staged as they are.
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
  // The write must leave no file named SettingsPath plus ".tmp" beside the settings.
  EXPECT_FALSE(std::filesystem::exists(SettingsPath + ".tmp"));
  PreviewW = 200;
  // Reading must overwrite the 200 set just before with the 300 that was written.
  ReadSettings();
  EXPECT_EQ(PreviewW, 300);
}

TEST_F(SettingsFile, DamagedOrMissingFileKeepsTheSizeAndIsRepairedOnWrite) {
  // 0x2710 is 10000, which is out of range, "ab" is too short, and the empty file has no bytes.
  // Each keeps PreviewW at 200, and the write then replaces the contents with a valid 200.
  for (const std::string& bytes : {std::string("\x10\x27\0\0", 4), std::string("ab"), std::string()}) {
    Put(bytes);
    PreviewW = 200;
    ReadSettings();
    EXPECT_EQ(PreviewW, 200);
    WriteSettings();
    EXPECT_EQ(Get(), std::string("\xC8\0\0\0", 4));
  }
  // With no file at all, reading also leaves the size untouched.
  std::filesystem::remove(path_);
  ReadSettings();
  EXPECT_EQ(PreviewW, 200);
}

// Settings kept elsewhere (a dotfiles folder, say) behind a symlink: the link stays, its target
// gets the new size, and nothing else appears beside either.
TEST_F(SettingsFile, SymlinkStaysAndItsTargetIsWritten) {
  const std::filesystem::path real = path_.string() + "-dotfiles";
  std::filesystem::create_directories(real);
  // Runs once with a target holding 100 and once with a dangling link. In both runs the write must
  // go through the link and leave it a link.
  for (bool targetExists : {true, false}) {
    if (targetExists) std::ofstream(real / "lumora.ini", std::ios::binary) << std::string("\x64\0\0\0", 4);
    std::filesystem::create_symlink(real / "lumora.ini", path_);
    PreviewW = 250;
    WriteSettings();
    EXPECT_TRUE(std::filesystem::is_symlink(path_)) << targetExists;
    std::ifstream in(real / "lumora.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\xFA\0\0\0", 4)) << targetExists;
    // The target folder may hold only the target, so no temporary or backup file is left beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(real), {}), 1) << targetExists;
    std::filesystem::remove(path_);
    std::filesystem::remove(real / "lumora.ini");
  }
  std::filesystem::remove_all(real);
}

TEST_F(SettingsFile, UnwritableFolderIsSkippedSilently) {
  // The parent folder is missing, so the file cannot be created. WriteSettings must return without
  // creating the folder or the file.
  SettingsPath = (path_ / "below-a-missing-folder" / ".Lumora-1.1.ini").string();
  WriteSettings();
  EXPECT_FALSE(std::filesystem::exists(SettingsPath));
}

TEST(Settings, HomeFromTheEnvironmentOrTheUserDatabase) {
  const char* old = std::getenv("HOME");
  const std::string saved = old ? old : "";
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/home/someone/.Lumora-1.1.ini");
  // With HOME set, the file is ".Lumora-1.1.ini" directly inside it.
  unsetenv("HOME");
  const std::string fallback = DefaultSettingsPath();
  EXPECT_NE(fallback, "/.Lumora-1.1.ini");
  EXPECT_EQ(fallback.substr(fallback.size() - 16), "/.Lumora-1.1.ini");
  // Puts HOME back for the tests that follow, since unsetenv above changed the whole process.
  setenv("HOME", saved.c_str(), 1);
}

}  // namespace
