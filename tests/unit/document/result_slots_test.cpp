// Results kept packed: every word comes back as it was, a damaged band is refused, and the slots
// hold only the current result's picture without ever losing one when packing or unpacking fails.
#include <gtest/gtest.h>

#include <atomic>
#include <random>

#include "document/packed_picture.h"
#include "document/result_slots.h"

namespace {

// Smooth colour with grain, and (with alpha) see-through pixels that still carry a colour.
PixmapPtr Picture(int w, int h, PixmapFormat format, uint32_t seed = 1) {
  PixmapPtr p = NewPixmap(w, h, format);
  std::mt19937 noise(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t n = uint32_t(noise());
      const uint32_t rgb = uint32_t((x * 5 + (n & 3)) & 255) << 16 | uint32_t((y * 3 + (n >> 2 & 3)) & 255) << 8 |
                           uint32_t(((x + y) & 255) ^ (n >> 4 & 7));
      const uint32_t alpha = format == kRGB24 ? 0xFFu : (n >> 8) % 3 == 0 ? 0u : n >> 16 & 255;
      p->at(x, y) = alpha << 24 | rgb;
    }
  return p;
}

bool SameWords(const PixmapPtr& a, const PixmapPtr& b) {
  return a && b && a->w == b->w && a->h == b->h && a->format == b->format && a->px == b->px;
}

struct Size {
  int w, h;
  PixmapFormat format;
};

TEST(PackedPicture, UnpacksToTheSameWords) {
  // One pixel, odd sizes, a band boundary crossed by one row, a picture of one column.
  for (const Size s : {Size{1, 1, kARGB32}, Size{7, 3, kARGB32}, Size{33, kPackedBandRows * 2 + 1, kARGB32},
                       Size{1, 77, kRGB24}, Size{101, 37, kRGB24}, Size{64, kPackedBandRows, kARGB32}}) {
    const PixmapPtr picture = Picture(s.w, s.h, s.format);
    const auto packed = PackPicture(*picture);
    ASSERT_TRUE(packed) << s.w << "x" << s.h;
    EXPECT_TRUE(SameWords(UnpackPicture(*packed), picture)) << s.w << "x" << s.h;
    EXPECT_TRUE(SameWords(UnpackPicture(*packed, 1), picture)) << s.w << "x" << s.h;
  }
}

TEST(PackedPicture, ExtremeDifferencesWrapAndComeBack) {
  // Neighbours 0 and 255 in every channel, and words whose alpha is 0 over white.
  PixmapPtr p = NewPixmap(9, 5, kARGB32);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) p->at(x, y) = (x + y) % 2 ? 0xFFFFFFFFu : (x % 3 ? 0x00000000u : 0x00FFFFFFu);
  EXPECT_TRUE(SameWords(UnpackPicture(*PackPicture(*p)), p));
}

TEST(PackedPicture, PhotoGrainShrinks) {
  const PixmapPtr picture = Picture(400, 300, kRGB24);
  const auto packed = PackPicture(*picture);
  ASSERT_TRUE(packed);
  EXPECT_LT(packed->Bytes(), picture->px.size() * 4 / 2);
}

TEST(PackedPicture, DamagedOrMissingBandsAreRefused) {
  const PixmapPtr picture = Picture(40, kPackedBandRows + 5, kARGB32);
  const PackedPicture whole = *PackPicture(*picture);
  ASSERT_EQ(whole.ends.size(), 2u);
  PackedPicture damaged = whole;
  damaged.bytes[(whole.ends[0] + whole.ends[1]) / 2] ^= 0x10;  // inside band 1
  EXPECT_FALSE(UnpackPicture(damaged));
  PackedPicture cut = whole;
  cut.ends[0] -= 3;  // band 0 loses its last bytes to band 1
  EXPECT_FALSE(UnpackPicture(cut));
  cut = whole;
  cut.ends.pop_back();
  EXPECT_FALSE(UnpackPicture(cut));
  cut = whole;
  cut.bytes.pop_back();
  EXPECT_FALSE(UnpackPicture(cut));
  cut = whole;
  cut.ends[0] = whole.ends[1] + 1;  // bands out of order
  EXPECT_FALSE(UnpackPicture(cut));
}

TEST(PackedPicture, EmptyPictureIsNotPacked) {
  Pixmap empty;
  EXPECT_FALSE(PackPicture(empty));
}

// A codec whose packing or unpacking fails on request, else the real one.
struct FailingCodec {
  std::atomic<bool> failPack = false, failUnpack = false;  // read by the packing threads
  PictureCodec Codec() {
    const PictureCodec real = ZstdPictureCodec();
    return {[this, real](const Pixmap& p) { return failPack ? nullptr : real.pack(p); },
            [this, real](const PackedPicture& p, PixmapPtr into) {
              return failUnpack ? nullptr : real.unpack(p, std::move(into));
            }};
  }
};

// Pictures a and b (as many pixels, other sizes and formats) put into slots 0 and 1 as copies,
// so that only the slots hold them.
class ResultSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    slots.SetCodec(codec.Codec());
    slots.Put(0, CopyPixmap(a));
    slots.Put(1, CopyPixmap(b));
  }
  FailingCodec codec;
  ResultSlots slots;
  const PixmapPtr a = Picture(20, 35, kRGB24, 1), b = Picture(35, 20, kARGB32, 2);
};

TEST_F(ResultSlotsTest, OnlyTheCurrentPictureIsHeldAndTheOthersComeBackTheSame) {
  ASSERT_TRUE(slots.Hold(1));
  EXPECT_EQ(slots.Held(0), nullptr);
  ASSERT_NE(slots.Held(1), nullptr);
  EXPECT_GT(slots.PackedBytes(), 0u);
  EXPECT_TRUE(SameWords(slots[0], a));
  ASSERT_TRUE(slots.Hold(0));
  EXPECT_EQ(slots.Held(1), nullptr);
  EXPECT_TRUE(SameWords(slots[0], a));
  EXPECT_TRUE(SameWords(slots[1], b));
  EXPECT_FALSE(slots[2]);
}

TEST_F(ResultSlotsTest, AnUnpackedCopyStaysTheSameWhileSomebodyKeepsIt) {
  ASSERT_TRUE(slots.Hold(1));
  const PixmapPtr kept = slots[0];
  EXPECT_EQ(slots[0], kept);
  slots.Copy(2, 0);
  EXPECT_EQ(slots[2], kept);
}

TEST_F(ResultSlotsTest, AChosenPictureTakesOverTheMemoryOfTheOneLetGo) {
  ASSERT_TRUE(slots.Hold(1));
  const uint32_t* memory = slots.Held(1)->px.data();
  ASSERT_TRUE(slots.Hold(0));
  EXPECT_EQ(slots.Held(0)->px.data(), memory);
  EXPECT_TRUE(SameWords(slots[0], a));
  // Held by somebody else, the picture's memory is left alone.
  const PixmapPtr kept = slots[0];
  ASSERT_TRUE(slots.Hold(1));
  EXPECT_TRUE(SameWords(kept, a));
  EXPECT_TRUE(SameWords(slots[1], b));
}

TEST_F(ResultSlotsTest, PackingOnItsOwnThreadGivesTheSamePictures) {
  slots.StartPacking();
  slots.FinishPacking();
  ASSERT_TRUE(slots.Hold(0));
  EXPECT_EQ(slots.Held(1), nullptr);
  EXPECT_TRUE(SameWords(slots[1], b));
}

TEST_F(ResultSlotsTest, APictureThatCannotBePackedStaysHeld) {
  codec.failPack = true;
  slots.StartPacking();  // fails on its thread, and again when slot 0 is let go
  ASSERT_TRUE(slots.Hold(1));
  ASSERT_NE(slots.Held(0), nullptr);
  EXPECT_TRUE(SameWords(slots[0], a));
  codec.failPack = false;
  ASSERT_TRUE(slots.Hold(0));
  ASSERT_TRUE(slots.Hold(1));  // packed now, on letting go
  EXPECT_EQ(slots.Held(0), nullptr);
  EXPECT_TRUE(SameWords(slots[0], a));
}

TEST_F(ResultSlotsTest, APictureThatCannotBeUnpackedLeavesEverySlotItsPicture) {
  ASSERT_TRUE(slots.Hold(1));
  codec.failUnpack = true;
  EXPECT_FALSE(slots.Hold(0));
  EXPECT_FALSE(slots[0]);
  codec.failUnpack = false;
  ASSERT_TRUE(slots.Hold(0));
  EXPECT_TRUE(SameWords(slots[0], a));
  EXPECT_TRUE(SameWords(slots[1], b));
}

}  // namespace
