/*
 * Checks that RenderFull gives the same pixmap and planes as a one-thread, pixel-by-pixel walk,
 * whatever the number of threads, and whether it walks by columns, by rows, by column pairs or
 * over the planes it reads. The reference run passes a plain lambda with one thread; the other
 * runs pass pixel objects whose kFastHooks expose column, pair or row fills. Other tests check the
 * order and thread of the columnDone and rowDone reports, the ProgressStep and RowProgressStep
 * scales, the plane layout and the refusal of oversized pictures.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "filters/colour_filter.h"
#include "filters/mirror_axis.h"
#include "filters/render.h"
#include "filters/swirl_lanes.h"
#include "filters_fixture.h"

// Each thread count, including 0, must match the one-thread bytes exactly. The width of 100 spans
// several work bands, so a band seam that computed differently would show.
TEST(RenderFull, AnyNumberOfWorkersGivesTheOneThreadResult) {
  // Wider than several bands, an odd height, a centre off the middle.
  const int maxX = 100, maxY = 36;
  Planes planes = NoisePlanes(maxX, maxY, 7);
  PlanesView view = planes.View();
  SwirlMapping swirl = MakeSwirlMapping({31, 20, 77.0f, 3}, maxX, maxY, SwirlRadialStep(maxX, maxY));
  MirrorAxisMapping mirror = MakeMirrorAxisMapping({60, 10, 123.0f}, maxX, maxY);
  auto swirlPixel = [&](int x, int y) { return SwirlColour(swirl, view, float(x), float(y)); };
  auto mirrorPixel = [&](int x, int y) { return MirrorAxisColour(mirror, view, float(x), float(y)); };

  // The reference walks pixel by pixel; the others also take the swirl's column path.
  RenderOutput swirlRef = RenderFull(maxX, maxY, swirlPixel, {ReplacedPlanes::kAll, 1, {}});
  // SwirlPixels carries a FillColumn method, so RenderFull can fill it a column at a time. Its
  // result must equal the per-pixel lambda's.
  const SwirlPixels swirlColumns{swirl, view};
  RenderOutput mirrorRef = RenderFull(maxX, maxY, mirrorPixel, {ReplacedPlanes::kAll, 1, {}});
  for (int threads : {1, 0, 2, 3, 8}) {
    RenderOutput s = RenderFull(maxX, maxY, swirlColumns, {ReplacedPlanes::kAll, threads, {}});
    EXPECT_EQ(s.pixmap->px, swirlRef.pixmap->px) << threads;
    EXPECT_EQ(s.planes.a, swirlRef.planes.a) << threads;
    EXPECT_EQ(s.planes.r, swirlRef.planes.r) << threads;
    EXPECT_EQ(s.planes.g, swirlRef.planes.g) << threads;
    EXPECT_EQ(s.planes.b, swirlRef.planes.b) << threads;
    RenderOutput m = RenderFull(maxX, maxY, mirrorPixel, {ReplacedPlanes::kAll, threads, {}});
    EXPECT_EQ(m.pixmap->px, mirrorRef.pixmap->px) << threads;
  }
}

TEST(RenderFull, PlanesHoldThePixelBytesColumnAfterColumn) {
  const int maxX = 4, maxY = 2;
  // Packs a = 0x10 + x, r = x, g = y and b = 0x5A, so each plane byte names its pixel. For
  // example, (2, 1) gives 0x1202015A.
  auto pixel = [](int x, int y) { return uint32_t(0x10 + x) << 24 | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x5Au; };
  for (int threads : {1, 0}) {
    RenderOutput all = RenderFull(maxX, maxY, pixel, {ReplacedPlanes::kAll, threads, {}});
    // The pixmap is maxX + 1 by maxY + 1 pixels, here 5 by 3.
    ASSERT_EQ(all.pixmap->w, 5);
    ASSERT_EQ(all.pixmap->h, 3);
    EXPECT_EQ(all.pixmap->format, kARGB32);
    for (int x = 0; x <= maxX; ++x)
      for (int y = 0; y <= maxY; ++y) {
        // The planes are stored column after column, at index x * (maxY + 1) + y. For example, (2,
        // 1) sits at index 7.
        const size_t i = size_t(x) * 3 + size_t(y);
        EXPECT_EQ(ReadPixel(all.pixmap, x, y), pixel(x, y));
        EXPECT_EQ(all.planes.a[i], 0x10 + x);
        EXPECT_EQ(all.planes.r[i], x);
        EXPECT_EQ(all.planes.g[i], y);
        EXPECT_EQ(all.planes.b[i], 0x5A);
      }
    // kColour leaves the alpha plane empty and kNone leaves every plane empty. The pixmap is the
    // same in both cases.
    RenderOutput colour = RenderFull(maxX, maxY, pixel, {ReplacedPlanes::kColour, threads, {}});
    EXPECT_TRUE(colour.planes.a.empty());
    EXPECT_EQ(colour.planes.r, all.planes.r);
    EXPECT_EQ(colour.pixmap->px, all.pixmap->px);
    RenderOutput none = RenderFull(maxX, maxY, pixel, {ReplacedPlanes::kNone, threads, {}});
    EXPECT_TRUE(none.planes.r.empty());
    EXPECT_EQ(none.pixmap->px, all.pixmap->px);
  }
}

// A colour filter may write its planes over the planes it reads (each column is read before it
// is written): same pixels and planes as into fresh memory, in the same buffers. Planes of
// another size are left alone.
TEST(RenderFull, ColourPlanesWrittenOverTheirSourceGiveTheSameResult) {
  const int maxX = 100, maxY = 36;
  const Planes source = NoisePlanes(maxX, maxY, 3);
  // XORs each pixel with a value that depends on its position. A column read after its own write
  // would then give different bytes.
  const auto colour = [](int x, int y, uint32_t argb) { return argb ^ uint32_t(x * 31 + y) * 0x010203u; };
  for (int threads : {1, 0}) {
    RenderOptions fresh;
    fresh.planes = ReplacedPlanes::kColour;
    fresh.threads = threads;
    const RenderOutput ref = RenderFull(maxX, maxY, ColourPixels{colour, source.View()}, fresh);

    Planes working = source;
    // The red buffer's address is kept to check that the output reuses it rather than allocating a
    // new one.
    const uint8_t* red = working.r.data();
    RenderOptions over = fresh;
    over.overwrite = &working;
    const RenderOutput out = RenderFull(maxX, maxY, ColourPixels{colour, working.View()}, over);
    EXPECT_EQ(out.pixmap->px, ref.pixmap->px) << threads;
    EXPECT_EQ(out.planes.r, ref.planes.r) << threads;
    EXPECT_EQ(out.planes.g, ref.planes.g) << threads;
    EXPECT_EQ(out.planes.b, ref.planes.b) << threads;
    EXPECT_EQ(out.planes.r.data(), red);
    EXPECT_EQ(working.a, source.a);  // the alpha plane is not the render's to take

    // These planes are one column narrower than the picture. The render must write fresh planes
    // and leave this buffer's bytes as they were.
    Planes other = NoisePlanes(maxX - 1, maxY, 3);
    over.overwrite = &other;
    const RenderOutput beside = RenderFull(maxX, maxY, ColourPixels{colour, source.View()}, over);
    EXPECT_EQ(beside.planes.r, ref.planes.r);
    EXPECT_EQ(other.r, NoisePlanes(maxX - 1, maxY, 3).r);
  }
}

// A colour function that fills column s - x together with column x, counting the columns it
// fills.
struct PairedColour {
  // Declares the ChangeColumn and ChangeColumnPairs hooks, so RenderFull may call ChangeColumnPair
  // instead of one column at a time.
  static constexpr unsigned kFastHooks = kChangeColumn | kChangeColumnPairs;
  int64_t sum;
  // Holds one counter per column. The counters are atomic because worker threads may fill columns
  // at the same time.
  std::vector<std::atomic<int>>* filled;
  uint32_t operator()(int x, int y, uint32_t argb) const { return argb ^ uint32_t(x * 31 + y) * 0x010203u; }
  void ChangeColumn(int x, uint32_t* argb, int h) const {
    ++(*filled)[size_t(x)];
    for (int y = 0; y < h; ++y) argb[y] = (*this)(x, y, argb[y]);
  }
  int64_t ColumnPairSum() const { return sum; }
  void ChangeColumnPair(int x, uint32_t* argb, uint32_t* mirror, int h) const {
    ChangeColumn(x, argb, h);
    // The partner of column x is sum - x. For example, with sum 63 column 10 pairs with 53, and
    // with sum 1000 every partner lies outside 0..100.
    ChangeColumn(int(sum - x), mirror, h);
  }
};

// Pairs about any centre, inside the picture, on a band's edge, near or beyond either side: every
// column filled once, the one-thread result, also written over the planes it reads.
TEST(RenderFull, ColumnPairsAreFilledOnceWithTheirPartners) {
  const int maxX = 100, maxY = 9;
  const Planes source = NoisePlanes(maxX, maxY, 5);
  std::vector<std::atomic<int>> filled(maxX + 1);
  // Sums below 0 or above 2 * maxX leave no partner inside the picture. A count of 1 per column
  // then shows that no column was skipped or filled twice.
  for (const int64_t sum : {-1, 0, 1, 31, 32, 63, 2 * 50, 2 * maxX - 5, 2 * maxX, 2 * maxX + 3, 1000}) {
    const PairedColour colour{sum, &filled};
    RenderOptions one;
    one.planes = ReplacedPlanes::kColour;
    one.threads = 1;
    const RenderOutput ref = RenderFull(maxX, maxY, ColourPixels{colour, source.View()}, one);
    for (const int threads : {0, 3}) {
      for (bool over : {false, true}) {
        // The counters are reset before each run, so each run's counts stand alone.
        for (auto& n : filled) n = 0;
        Planes working = source;
        RenderOptions options = one;
        options.threads = threads;
        if (over) options.overwrite = &working;
        const RenderOutput out = RenderFull(maxX, maxY, ColourPixels{colour, working.View()}, options);
        const std::string what = "sum " + std::to_string(sum) + " threads " + std::to_string(threads) +
                                 (over ? " over its source" : "");
        EXPECT_EQ(out.pixmap->px, ref.pixmap->px) << what;
        EXPECT_EQ(out.planes.r, ref.planes.r) << what;
        EXPECT_EQ(out.planes.b, ref.planes.b) << what;
        for (int x = 0; x <= maxX; ++x) EXPECT_EQ(filled[size_t(x)], 1) << what << " column " << x;
      }
    }
  }
}

// Even with worker threads, columnDone must see 0..maxX exactly once each, in ascending order, on
// the thread that called RenderFull.
TEST(RenderFull, ReportsEveryColumnOnceInOrderOnTheCallingThread) {
  const int maxX = 70, maxY = 5;
  for (int threads : {1, 0, 3}) {
    std::vector<int> columns;
    bool onCaller = true;
    const auto caller = std::this_thread::get_id();
    RenderOptions options;
    options.threads = threads;
    options.columnDone = [&](int x) {
      columns.push_back(x);
      onCaller = onCaller && std::this_thread::get_id() == caller;
    };
    RenderFull(maxX, maxY, [](int x, int y) { return uint32_t(x + y); }, options);
    std::vector<int> expected(maxX + 1);
    for (int x = 0; x <= maxX; ++x) expected[size_t(x)] = x;
    EXPECT_EQ(columns, expected) << threads;
    EXPECT_TRUE(onCaller) << threads;
  }
}

TEST(RenderFull, OneThreadOrderIsColumnsOuterRowsInner) {
  std::vector<std::pair<int, int>> calls;
  // maxX 2 and maxY 1 give three columns of two rows. With one thread, x must change slowest.
  RenderFull(2, 1, [&](int x, int y) { calls.emplace_back(x, y); return 0u; }, {ReplacedPlanes::kAll, 1, {}});
  std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  EXPECT_EQ(calls, expected);
}

TEST(RenderFull, ProgressStep) {
  struct Case {
    int x, maxX, step;
  } cases[] = {
      {0, 639, 0},  {31, 639, 1},  {638, 639, 20}, {639, 639, 20},
      {8, 9, 20},   {9, 9, 22},  // narrow pictures overshoot 20, as the stripes do
      {0, 0, 20},                  // one pixel wide: complete at once, no division by zero
  };
  // ProgressStep scales column x of maxX to 0..20. For example, 31 of 639 gives 1 and 638 of 639
  // gives 20. Narrow pictures can overshoot, as 9 of 9 gives 22, and maxX 0 gives 20 with no
  // division.
  for (const Case& c : cases) EXPECT_EQ(ProgressStep(c.x, c.maxX), c.step) << c.x << "/" << c.maxX;
}

// A pixel function that also fills whole rows.
template <class F>
struct RowPixels {
  // Declares kFillRow, so the by-rows path may fill a whole row with one FillRow call.
  static constexpr unsigned kFastHooks = kFillRow;
  F f;
  int maxX;
  uint32_t operator()(int x, int y) const { return f(x, y); }
  void FillRow(int y, uint32_t* out) const {
    // FillRow writes out[0..maxX], so the row buffer must hold maxX + 1 values.
    for (int x = 0; x <= maxX; ++x) out[x] = f(x, y);
  }
};

// By rows, as a result of another height than the picture renders: the same pixmap and planes
// as by columns, whole-row functions included, and every row reported once, in order, on the
// calling thread.
TEST(RenderFull, ByRowsGivesTheColumnResultAndReportsEveryRow) {
  const int maxX = 37, maxY = 70;
  // Mixes x and y by multiplying with large odd constants, so neighbouring pixels differ and a
  // swapped row or column would be caught.
  auto pixel = [](int x, int y) { return uint32_t(x * 7919 + y * 104729) * 2654435761u; };
  const RenderOutput ref = RenderFull(maxX, maxY, pixel, {ReplacedPlanes::kAll, 1, {}});
  for (int threads : {1, 0, 3}) {
    for (bool wholeRows : {false, true}) {
      std::vector<int> rows;
      bool onCaller = true;
      const auto caller = std::this_thread::get_id();
      RenderOptions options;
      options.threads = threads;
      options.byRows = true;
      options.rowDone = [&](int y) {
        rows.push_back(y);
        onCaller = onCaller && std::this_thread::get_id() == caller;
      };
      // Both the per-pixel path and the FillRow path must reproduce the by-columns reference.
      const RenderOutput out = wholeRows ? RenderFull(maxX, maxY, RowPixels<decltype(pixel)>{pixel, maxX}, options)
                                         : RenderFull(maxX, maxY, pixel, options);
      EXPECT_EQ(out.pixmap->px, ref.pixmap->px) << threads;
      EXPECT_EQ(out.planes.a, ref.planes.a) << threads;
      EXPECT_EQ(out.planes.r, ref.planes.r) << threads;
      EXPECT_EQ(out.planes.g, ref.planes.g) << threads;
      EXPECT_EQ(out.planes.b, ref.planes.b) << threads;
      std::vector<int> expected(maxY + 1);
      for (int y = 0; y <= maxY; ++y) expected[size_t(y)] = y;
      EXPECT_EQ(rows, expected) << threads;
      EXPECT_TRUE(onCaller) << threads;
    }
  }
  // The one-thread order by rows: rows outer, columns inner.
  std::vector<std::pair<int, int>> calls;
  RenderOptions one;
  one.threads = 1;
  one.byRows = true;
  // maxX 1 and maxY 2 by rows give y as the outer loop, so x changes fastest.
  RenderFull(1, 2, [&](int x, int y) { calls.emplace_back(x, y); return 0u; }, one);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}));
}

TEST(RenderFull, RowProgressStep) {
  struct Case {
    int y, height, step;
  } cases[] = {{0, 34, 0}, {1, 34, 1}, {32, 34, 19}, {33, 34, 20}, {0, 2, 10}, {1, 2, 20}, {0, 1, 20}, {0, 0, 20}};
  // RowProgressStep scales row y of height to 0..20. For example, 32 of 34 gives 19, 0 of 2 gives
  // 10, and height 0 gives 20.
  for (const Case& c : cases) EXPECT_EQ(RowProgressStep(c.y, c.height), c.step) << c.y << "/" << c.height;
}

TEST(RenderFull, RefusesSizesNoPixmapCanHave) {
  // A width of kMaxPixmapSide + 1 exceeds the pixmap limit. RenderFull then returns no pixmap and
  // empty planes instead of failing.
  RenderOutput out = RenderFull(kMaxPixmapSide, 0, [](int, int) { return 0u; });
  EXPECT_FALSE(out.pixmap);
  EXPECT_TRUE(out.planes.r.empty());
}
