/*
 * Tests PlanesFromPixmap, which splits a pixmap into separate a, r, g and b planes stored column
 * by column. It calls an optional callback once per column on the calling thread. A picture
 * without alpha gets alpha 255, and a null pixmap gives empty planes. InstallPlanes makes planes
 * the program's MaxX, MaxY and plane arrays.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/state.h"
#include "document/planes.h"

TEST(PlanesFromPixmap, SplitsChannelsColumnAfterColumn) {
  // Several bands of columns wide, so the banded walk on several threads is covered too.
  const int w = 101, h = 3;
  PixmapPtr argb = NewPixmap(w, h, kARGB32);
  PixmapPtr rgb = NewPixmap(w, h, kRGB24);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      // Alpha x * 5 passes 255 from column 52 on, so the check masks it: column 60 stores 300 &
      // 0xFF = 44.
      WritePixel(argb, x, y, uint32_t(x * 5) << 24 | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x33u);
      WritePixel(rgb, x, y, uint32_t(x) << 16 | uint32_t(y) << 8 | 0x33u);
    }
  std::vector<int> columns;
  bool onCaller = true;
  const auto caller = std::this_thread::get_id();
  Planes p = PlanesFromPixmap(argb, [&](int x) {
    columns.push_back(x);
    onCaller = onCaller && std::this_thread::get_id() == caller;
  });
  Planes q = PlanesFromPixmap(rgb);
  ASSERT_EQ(p.maxX, w - 1);
  ASSERT_EQ(p.maxY, h - 1);
  ASSERT_EQ(p.a.size(), size_t(w * h));
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      // Column-major: x 2, y 1 with h 3 is index 7.
      const size_t i = size_t(x) * h + size_t(y);
      EXPECT_EQ(p.a[i], (x * 5) & 0xFF);
      EXPECT_EQ(p.r[i], x);
      EXPECT_EQ(p.g[i], y);
      EXPECT_EQ(p.b[i], 0x33);
      EXPECT_EQ(q.a[i], 255) << "a picture without alpha is opaque";
      EXPECT_EQ(q.r[i], x);
      EXPECT_EQ(p.View().ARGB(x, y), ReadPixel(argb, x, y));
    }
  ASSERT_EQ(columns.size(), size_t(w));
  // Even with the walk split into bands, the callback sees every column once and in order.
  for (int x = 0; x < w; ++x) EXPECT_EQ(columns[size_t(x)], x);
  EXPECT_TRUE(onCaller);
}

TEST(PlanesFromPixmap, MissingPixmapGivesEmptyPlanes) {
  Planes p = PlanesFromPixmap(nullptr);
  EXPECT_EQ(p.maxX, -1);
  EXPECT_TRUE(p.View().Empty());
}

TEST(InstallPlanes, BecomesTheProgramPlanes) {
  ResetProgramData();
  PixmapPtr pic = NewPixmap(3, 2, kARGB32);
  WritePixel(pic, 2, 1, 0x11223344);
  InstallPlanes(PlanesFromPixmap(pic));
  EXPECT_EQ(MaxX, 2);
  EXPECT_EQ(MaxY, 1);
  EXPECT_EQ(PlaneR[PlaneIndex(2, 1)], 0x22);
  EXPECT_EQ(CurrentPlanesView().ARGB(2, 1), 0x11223344u);
}
