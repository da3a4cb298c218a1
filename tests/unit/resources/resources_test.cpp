// The embedded artwork: every resource is there, decodes, has its exact size and alpha, and the
// images keep the geometric promises the program's drawing relies on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "codec/picture_files.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "tests/built_programs.h"

namespace fs = std::filesystem;

namespace {

struct ResourceCase {
  const char* name;
  int w, h;
  bool alpha;
};

const ResourceCase kImages[] = {
    {"images/Background_with_hole_New.png", 800, 600, true},
    {"images/Background_New.png", 800, 600, false},
    {"images/FilterDock.png", 138, 624, true},
    {"images/MainMenuSymbols.png", 480, 80, true},
    {"images/MainMenuTitles.png", 480, 80, true},
    {"images/ImageFrame.png", 138, 138, true},
    {"images/VerticalSliderBar_Blue.png", 38, 292, true},
    {"images/VerticalSliderButton_Blue.png", 38, 38, true},
    {"images/Roundbutton-1.png", 75, 75, true},
    {"images/Roundbutton-2.png", 75, 75, true},
    {"images/Roundbutton-3.png", 75, 75, true},
    {"images/ProgressBar.png", 231, 27, true},
    {"images/ProgressStripe.png", 10, 17, true},
    {"images/SpeakBubble-4.png", 204, 169, true},
    {"images/Zufall-RGB-Permutation.png", 100, 50, true},
    {"images/TexturChoice.png", 748, 56, true},
    {"images/TexturChoiceAuswahl.png", 748, 56, true},
    {"images/KonzentrischChoice.png", 300, 50, true},
    {"images/KonzentrischChoiceAuswahl.png", 300, 50, true},
    {"images/Pixelmanipulation-Choice.png", 400, 50, true},
    {"images/Pixelmanipulation-ChoiceAuswahl.png", 400, 50, true},
    {"images/Partialtoenung_Choice.png", 400, 50, true},
    {"images/Partialtoenung_ChoiceAuswahl.png", 400, 50, true},
    {"images/Pipette.png", 19, 19, true},
    {"images/lumora-icon-32.png", 32, 32, true},
    {"images/lumora-icon-48.png", 48, 48, true},
    {"images/lumora-icon-128.png", 128, 128, true},
};

struct TextureCase {
  int nr, w, h;
  bool colour;
};
const TextureCase kTextures[] = {
    {1, 464, 412, false}, {2, 400, 400, false}, {3, 200, 200, false}, {4, 250, 250, false},
    {5, 55, 64, false},   {6, 500, 500, false}, {7, 200, 200, false}, {8, 300, 300, false},
    {9, 260, 300, false}, {10, 400, 400, false}, {11, 300, 300, false}, {12, 300, 300, false},
    {13, 336, 336, true}, {14, 240, 218, true}, {15, 374, 384, true}, {16, 336, 336, true}};

std::string TextureName(int nr) { return "PSP-Textures/Nr." + std::to_string(nr) + ".png"; }

PixmapPtr Decode(const std::string& name) {
  ResourceData r = FindResource(name);
  if (!r.data) return nullptr;
  return LoadPixmapFromMemory(r.data, r.size);
}

int Alpha(uint32_t argb) { return int(argb >> 24); }
int Red(uint32_t argb) { return int(argb >> 16) & 255; }
int Green(uint32_t argb) { return int(argb >> 8) & 255; }
int Blue(uint32_t argb) { return int(argb) & 255; }

TEST(Resources, EveryImageDecodesWithItsSizeAndAlpha) {
  for (const ResourceCase& c : kImages) {
    SCOPED_TRACE(c.name);
    PixmapPtr p = Decode(c.name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PixmapW(p), c.w);
    EXPECT_EQ(PixmapH(p), c.h);
    EXPECT_EQ(p->HasAlpha(), c.alpha);
  }
}

TEST(Resources, MainBackgroundIsTransparentExactlyOverTheViewSquare) {
  PixmapPtr p = Decode("images/Background_with_hole_New.png");
  ASSERT_NE(p, nullptr);
  int wrong = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const bool hole = x >= 160 && x <= 639 && y >= 24 && y <= 503;
      if (Alpha(ReadPixel(p, x, y)) != (hole ? 0 : 255)) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(Resources, DialogBackgroundHasNoPureBlack) {
  PixmapPtr p = Decode("images/Background_New.png");
  ASSERT_NE(p, nullptr);
  int black = 0;
  for (uint32_t v : p->px) black += (v & 0xFFFFFF) == 0;
  EXPECT_EQ(black, 0);
}

// Textures 1-12 are grey (relief from any channel), 13-16 colour; all vary around the neutral
// level 165 so that the relief both darkens and brightens, and their edges meet when tiled.
TEST(Resources, TexturesAreVariedSurfacesAroundTheNeutralGreyAndTile) {
  for (const TextureCase& c : kTextures) {
    SCOPED_TRACE(TextureName(c.nr));
    PixmapPtr p = Decode(TextureName(c.nr));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(PixmapW(p), c.w);
    ASSERT_EQ(PixmapH(p), c.h);
    EXPECT_FALSE(p->HasAlpha());
    double sum = 0, sq = 0;
    bool coloured = false;
    for (uint32_t v : p->px) {
      sum += Blue(v);
      sq += double(Blue(v)) * Blue(v);
      coloured |= Red(v) != Blue(v) || Green(v) != Blue(v);
    }
    const double n = double(p->px.size()), mean = sum / n;
    EXPECT_NEAR(mean, 165.0, 4.0);
    EXPECT_GT(std::sqrt(sq / n - mean * mean), 12.0) << "too flat to show a relief";
    EXPECT_EQ(coloured, c.colour);

    // The seam between the last and the first column (row) is no rougher than the picture.
    auto step = [&](int x0, int y0, int x1, int y1) {
      return std::abs(Blue(ReadPixel(p, x0, y0)) - Blue(ReadPixel(p, x1, y1)));
    };
    double inner = 0, seam = 0;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x + 1 < c.w; ++x) inner += step(x, y, x + 1, y);
      seam += step(c.w - 1, y, 0, y);
    }
    EXPECT_LT(seam / c.h, 2.5 * inner / (double(c.w - 1) * c.h) + 2) << "columns do not wrap";
    inner = seam = 0;
    for (int x = 0; x < c.w; ++x) {
      for (int y = 0; y + 1 < c.h; ++y) inner += step(x, y, x, y + 1);
      seam += step(x, c.h - 1, x, 0);
    }
    EXPECT_LT(seam / c.w, 2.5 * inner / (double(c.h - 1) * c.w) + 2) << "rows do not wrap";
  }
}

// What the user sees of a round button is what its oval hit test (centre 37, 37, half axes 37)
// accepts: solid well inside, nothing solid outside, clear corners.
TEST(Resources, RoundButtonsAreRoundForTheOvalHitTest) {
  for (const char* name :
       {"images/Roundbutton-1.png", "images/Roundbutton-2.png", "images/Roundbutton-3.png"}) {
    SCOPED_TRACE(name);
    PixmapPtr p = Decode(name);
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < 75; ++y)
      for (int x = 0; x < 75; ++x) {
        const double d = std::hypot(x - 37.0, y - 37.0);
        const int a = Alpha(ReadPixel(p, x, y));
        if (d <= 30) {
          ASSERT_EQ(a, 255) << x << "," << y;
        } else if (d > 37.5) {
          ASSERT_LT(a, 128) << x << "," << y;
        }
      }
    for (auto [x, y] : {std::pair{0, 0}, {74, 0}, {0, 74}, {74, 74}, {6, 6}, {68, 68}})
      EXPECT_EQ(Alpha(ReadPixel(p, x, y)), 0) << x << "," << y;
  }
}

// The frame is drawn at (285, 277) and stripe k at (299 + 10k, 282): the twenty opaque stripes
// must lie on the frame's opaque trough and join without gaps.
TEST(Resources, ProgressStripesFillTheBarFrame) {
  PixmapPtr frame = Decode("images/ProgressBar.png");
  PixmapPtr stripe = Decode("images/ProgressStripe.png");
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(stripe, nullptr);
  for (uint32_t v : stripe->px) ASSERT_EQ(Alpha(v), 255);
  for (int k = 0; k < 20; ++k) {
    const int left = 299 + 10 * k - 285, top = 282 - 277;
    ASSERT_GE(left, 0);
    ASSERT_LE(left + PixmapW(stripe), PixmapW(frame));
    ASSERT_LE(top + PixmapH(stripe), PixmapH(frame));
    for (int y = top; y < top + PixmapH(stripe); ++y)
      for (int x = left; x < left + PixmapW(stripe); ++x)
        ASSERT_EQ(Alpha(ReadPixel(frame, x, y)), 255) << "stripe " << k << " at " << x << "," << y;
  }
}

// Help lines (black, 12 px, up to about 190 px wide, six lines 15 px apart) start 14 px right of
// and 12 px below the bubble's corner: that area must be solid and light in every mirroring.
TEST(Resources, SpeechBubbleHoldsSixLinesOfBlackText) {
  PixmapPtr p = Decode("images/SpeakBubble-4.png");
  ASSERT_NE(p, nullptr);
  for (int y = 10; y <= 12 + 5 * 15 + 14; ++y)
    for (int x = 12; x <= 14 + 180; ++x) {
      const uint32_t v = ReadPixel(p, x, y);
      ASSERT_EQ(Alpha(v), 255) << x << "," << y;
      ASSERT_GT(Red(v) + Green(v) + Blue(v), 3 * 200) << x << "," << y;
    }
  // The tail hangs below the text near the handle side, the far lower corner stays clear.
  EXPECT_EQ(Alpha(ReadPixel(p, 200, 165)), 0);
}

// A cell's label is drawn in white and must not be clipped by the button's edge.
int WhiteColumnsInRange(const PixmapPtr& p, int x0, int x1, int y0, int y1, int* minX, int* maxX) {
  int count = 0;
  *minX = x1, *maxX = x0;
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y) {
      const uint32_t v = ReadPixel(p, x, y);
      if (Alpha(v) > 200 && Red(v) > 235 && Green(v) > 235 && Blue(v) > 235) {
        ++count;
        *minX = std::min(*minX, x), *maxX = std::max(*maxX, x);
      }
    }
  return count;
}

TEST(Resources, FilterDockCellsCarryUnclippedWhiteLabels) {
  PixmapPtr p = Decode("images/FilterDock.png");
  ASSERT_NE(p, nullptr);
  for (int cell = 0; cell < 13; ++cell) {
    SCOPED_TRACE(cell);
    int minX, maxX;
    EXPECT_GT(WhiteColumnsInRange(p, 0, 138, cell * 48, cell * 48 + 48, &minX, &maxX), 60);
    EXPECT_GE(minX, 5);
    EXPECT_LE(maxX, 132);
    EXPECT_EQ(Alpha(ReadPixel(p, 0, cell * 48)), 0) << "cells have rounded, clear corners";
  }
}

TEST(Resources, MenuTitlesAreWhiteNamesAtTheTopOfOtherwiseClearCells) {
  PixmapPtr p = Decode("images/MainMenuTitles.png");
  ASSERT_NE(p, nullptr);
  for (int cell = 0; cell < 6; ++cell) {
    SCOPED_TRACE(cell);
    int minX, maxX;
    EXPECT_GT(WhiteColumnsInRange(p, cell * 80, cell * 80 + 80, 0, 20, &minX, &maxX), 30);
    EXPECT_GT(minX, cell * 80);
    EXPECT_LT(maxX, cell * 80 + 79);
    for (int y = 24; y < 80; ++y)
      for (int x = cell * 80; x < cell * 80 + 80; ++x)
        ASSERT_EQ(Alpha(ReadPixel(p, x, y)), 0) << x << "," << y;
  }
}

TEST(Resources, FontLoadsAndMeasuresText) {
  ResourceData r = FindResource("images/fontin.ttf");
  ASSERT_NE(r.data, nullptr);
  FontPtr font = LoadTextFont("images/fontin.ttf", 12, 4);
  ASSERT_NE(font, nullptr);
  SetTextFont(font);
  EXPECT_GT(TextPixelWidth("Bild wird bearbeitet . . ."), TextPixelWidth("Bild"));
  EXPECT_GT(TextPixelWidth("Bild"), 0);
}

// Same input, same bytes: drawing the artwork again gives exactly what was embedded.
TEST(Resources, GeneratorIsReproducible) {
  const fs::path generator = BuildFolder() / "lumora-artwork";
  if (!fs::exists(generator)) GTEST_SKIP() << "generator not built";
  const fs::path out =
      fs::temp_directory_path() / ("lumora_artwork_test_" + std::to_string(getpid()));
  fs::remove_all(out);
  std::string cmd = "'";
  cmd += generator.string();
  cmd += "' --out '";
  cmd += out.string();
  cmd += "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int compared = 0;
  for (const std::string& name : ResourceNames()) {
    SCOPED_TRACE(name);
    std::ifstream f(out / name, std::ios::binary);
    ASSERT_TRUE(f) << "not drawn again";
    const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    const ResourceData r = FindResource(name);
    ASSERT_EQ(bytes.size(), r.size);
    EXPECT_EQ(std::memcmp(bytes.data(), r.data, r.size), 0);
    ++compared;
  }
  fs::remove_all(out);
  EXPECT_EQ(compared, int(std::size(kImages)) + 16 + 1);  // images, textures, font
}

}  // namespace
