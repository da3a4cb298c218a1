// The pictures of the history slots. A 48-megapixel result is 192 MB as it is; eight of them
// would not fit where the program is meant to run. So only the current result's picture is held
// as it is; every other one is kept packed (PackedPicture, lossless) and unpacked when it is
// chosen. Each picture is packed on a thread of its own once it is on screen, so that neither
// the apply that made it nor a later choice waits for the packing.
#pragma once

#include <array>
#include <functional>
#include <future>
#include <memory>

#include "document/packed_picture.h"
#include "platform/platform.h"

inline constexpr int kHistorySlots = 8;

// How pictures are packed and unpacked; a test puts in one that fails.
struct PictureCodec {
  std::function<std::shared_ptr<const PackedPicture>(const Pixmap&)> pack;
  std::function<PixmapPtr(const PackedPicture&, PixmapPtr into)> unpack;  // into: see UnpackPicture
};
PictureCodec ZstdPictureCodec();

class ResultSlots {
 public:
  // The picture of slot i, unpacked when it is not held; nullptr for an empty slot or when it
  // cannot be unpacked. While anybody keeps an unpacked copy, every call gives that same copy.
  PixmapPtr operator[](size_t i) const;
  // The picture of slot i when it is held as it is, else nullptr; never unpacks.
  const Pixmap* Held(size_t i) const;

  // The drawable image of slot i's picture (unpacked if need be). It starts with the small
  // reduced copies its picture had when last drawn, so that a chosen result is shown without
  // reducing all its pixels again.
  ImagePtr DrawImage(size_t i);

  // Drops `image`, the shown DrawImage of a slot, keeping its small reduced copies for that
  // slot's next DrawImage. Once nobody else holds its picture, a Hold may unpack another one
  // into the picture's memory.
  void LetGo(ImagePtr& image);

  // Puts `picture` into slot i, held; StartPacking packs it.
  void Put(size_t i, PixmapPtr picture);
  // Starts packing, each on a thread of its own, the pictures put in since the last call. Called
  // once a frame is shown: the packing does not slow down the apply that made the picture.
  void StartPacking();
  // Slot `to` takes what slot `from` has (both have it until one is overwritten).
  void Copy(size_t to, size_t from);
  void Clear(size_t i);

  // Holds slot `current`'s picture as it is, unpacking it if need be, then lets every other
  // slot's picture go to its packed form (waiting for packing still under way). False when the
  // picture cannot be unpacked: then every slot still has its picture, though another one may
  // have gone to its packed form. A picture whose packing failed stays held: it costs memory,
  // but it is not lost. current = -1 lets all go.
  bool Hold(int current);
  // Holds slot i's picture as it is, unpacking it if need be, and lets no other one go. False
  // when it cannot be unpacked.
  bool HoldAlso(int i);

  // Waits until every packing under way is done.
  void FinishPacking();
  // Bytes of the packed pictures (those shared between slots counted once per slot).
  size_t PackedBytes() const;

  void SetCodec(PictureCodec codec) { codec_ = std::move(codec); }

 private:
  using Packing = std::shared_future<std::shared_ptr<const PackedPicture>>;
  struct Slot {
    PixmapPtr held;
    std::shared_ptr<const PackedPicture> packed;
    Packing packing;                         // valid while the packing thread may run
    bool packingStarted = false;
    mutable std::weak_ptr<Pixmap> unpacked;  // the last copy handed out
    std::weak_ptr<Image> drawn;              // the last DrawImage
    ImageReductionsPtr small;                // its small reduced copies, kept when let go
  };
  // Takes the outcome of the slot's packing, waiting for it; packs now when nothing packed it.
  void CollectPacking(Slot& slot);
  // Keeps the small reduced copies of the slot's shown image, if it is still there.
  static void KeepSmallCopies(Slot& slot);
  // A held picture of `pixels` pixels, packed and held by no one else, taken from its slot.
  PixmapPtr TakeSpare(size_t pixels, int except);

  std::array<Slot, kHistorySlots> slots_;
  PictureCodec codec_ = ZstdPictureCodec();
};
