// The history through the main screen's own calls while its pictures are kept packed: any order
// of adding, choosing and removing keeps every slot's pixels, and a result that cannot be
// unpacked is neither shown nor lost.
#include "app/history.h"
#include "document/document.h"
#include "tests/screen/screen_fixture.h"

namespace {

// Picture number k: its own size and pixels, with alpha.
PixmapPtr Numbered(int k) {
  PixmapPtr p = NewPixmap(9 + k % 2, 7, kARGB32);  // often the same size: one unpacked into another
  for (int y = 0; y < p->h; ++y)
    for (int x = 0; x < p->w; ++x) p->at(x, y) = uint32_t(k * 40503 + x * 97 + y * 13) * 2654435761u;
  return p;
}

bool Shows(int slot, int k) {
  const PixmapPtr have = ResultPixmaps[size_t(slot)], want = Numbered(k);
  return have && have->w == want->w && have->h == want->h && have->px == want->px;
}

using ResultHistory = ScreenTest;

TEST_F(ResultHistory, AnyOrderOfAddingChoosingAndRemovingKeepsEverySlot) {
  StartLumora(Numbered(0));
  std::vector<int> model = {0};  // picture number per slot
  int current = 0, next = 1;
  uint32_t seed = 12345;
  for (int step = 0; step < 300; ++step) {
    seed = seed * 1103515245u + 12345u;
    const int op = int(seed >> 16) % 5;
    if (op <= 1 || model.empty()) {  // add: a full history drops its oldest
      AddResult(Numbered(next));
      if (model.size() == size_t(kHistorySlots)) model.erase(model.begin());
      model.push_back(next++);
      current = int(model.size()) - 1;
    } else if (op <= 3) {  // choose
      const int r = int(seed >> 8) % int(model.size());
      SelectResult(r);
      current = r;
    } else {  // remove the current one
      RemoveCurrentResult();
      model.erase(model.begin() + current);
      current = std::min(current, int(model.size()) - 1);
    }
    // Packing on threads (as after a shown frame) or, left undone, when a result is let go.
    if (seed >> 20 & 1) ResultPixmaps.StartPacking();
    ASSERT_EQ(LastResult, int(model.size()) - 1) << step;
    ASSERT_EQ(CurrentResult, current) << step;
    for (int i = 0; i < kHistorySlots; ++i) {
      if (i < int(model.size())) {
        ASSERT_TRUE(Shows(i, model[size_t(i)])) << "step " << step << " slot " << i;
      } else {
        ASSERT_FALSE(ResultPixmaps[size_t(i)]) << "step " << step << " slot " << i;
      }
      // Only the shown result is held as it is.
      ASSERT_EQ(ResultPixmaps.Held(size_t(i)) != nullptr, i == current) << "step " << step << " slot " << i;
    }
    if (current >= 0) {
      ASSERT_EQ(LockImagePixmap(CurrentImage)->px, Numbered(model[size_t(current)])->px) << step;
    }
  }
}

struct FailingUnpack {
  bool fail = false;
  PictureCodec Codec() {
    const PictureCodec real = ZstdPictureCodec();
    return {real.pack, [this, real](const PackedPicture& p, PixmapPtr into) {
              return fail ? nullptr : real.unpack(p, std::move(into));
            }};
  }
};

TEST_F(ResultHistory, AResultThatCannotBeUnpackedIsNotChosenAndNothingIsRemoved) {
  FailingUnpack codec;
  StartLumora(Numbered(0));
  ResultPixmaps.SetCodec(codec.Codec());
  for (int k = 1; k <= 3; ++k) AddResult(Numbered(k));
  SelectResult(1);
  ResultPixmaps.FinishPacking();
  codec.fail = true;

  SelectResult(2);
  EXPECT_EQ(CurrentResult, 1);
  ASSERT_TRUE(CurrentImage);  // still the one shown
  EXPECT_EQ(LockImagePixmap(CurrentImage)->px, Numbered(1)->px);
  ASSERT_EQ(B().notifications.size(), 1u);
  EXPECT_EQ(B().notifications.back(), NoRoomToShowMessage(2));

  RemoveCurrentResult();  // would show the next one, which cannot be unpacked
  EXPECT_EQ(LastResult, 3);
  EXPECT_EQ(CurrentResult, 1);
  ASSERT_EQ(B().notifications.size(), 2u);
  EXPECT_EQ(B().notifications.back(), NoRoomToRemoveMessage());
  ASSERT_TRUE(CurrentImage);
  EXPECT_EQ(LockImagePixmap(CurrentImage)->px, Numbered(1)->px);

  codec.fail = false;
  for (int k = 0; k <= 3; ++k) EXPECT_TRUE(Shows(k, k)) << k;
  SelectResult(2);
  EXPECT_EQ(CurrentResult, 2);
}

}  // namespace
