#include "document/result_slots.h"

#include <system_error>

PictureCodec ZstdPictureCodec() {
  // One thread packs, leaving the other cores to the screen and the filters; unpacking is what
  // the user waits for, so it takes them all.
  return {[](const Pixmap& p) { return PackPicture(p, 1); },
          [](const PackedPicture& p, PixmapPtr into) { return UnpackPicture(p, 0, std::move(into)); }};
}

PixmapPtr ResultSlots::operator[](size_t i) const {
  const Slot& slot = slots_[i];
  if (slot.held) return slot.held;
  if (PixmapPtr seen = slot.unpacked.lock()) return seen;
  if (!slot.packed) return nullptr;
  PixmapPtr picture = codec_.unpack(*slot.packed, nullptr);
  slot.unpacked = picture;
  return picture;
}

void ResultSlots::KeepSmallCopies(Slot& slot) {
  // The main view draws a photo in a few hundred thousand pixels: its copies of up to a
  // megapixel cost a few megabytes and spare a pass over every pixel when it is chosen again.
  if (ImagePtr drawn = slot.drawn.lock()) {
    if (ImageReductionsPtr small = SmallReductions(drawn, 1 << 20)) slot.small = std::move(small);
  }
}

void ResultSlots::LetGo(ImagePtr& image) {
  for (Slot& slot : slots_)
    if (image && slot.drawn.lock() == image) KeepSmallCopies(slot);
  image.reset();
}

PixmapPtr ResultSlots::TakeSpare(size_t pixels, int except) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (int(i) == except || !slot.held || slot.held.use_count() != 1 || slot.held->px.size() != pixels) continue;
    CollectPacking(slot);
    if (!slot.packed) continue;
    slot.unpacked.reset();
    LetGoOfSparePixels();  // this picture's memory serves instead; two would raise the peak
    return std::move(slot.held);
  }
  return nullptr;
}

ImagePtr ResultSlots::DrawImage(size_t i) {
  ImagePtr image = LoadDrawImage((*this)[i]);
  Slot& slot = slots_[i];
  AdoptReductions(image, slot.small);
  slot.drawn = image;
  return image;
}

const Pixmap* ResultSlots::Held(size_t i) const { return slots_[i].held.get(); }

void ResultSlots::Put(size_t i, PixmapPtr picture) {
  slots_[i] = Slot{};
  slots_[i].held = std::move(picture);
}

void ResultSlots::StartPacking() {
  for (Slot& slot : slots_) {
    if (!slot.held || slot.packed || slot.packingStarted) continue;
    slot.packingStarted = true;
    try {
      // The task lets go of the picture when done: kept in the future's state, it would
      // outlive its slot's letting go.
      slot.packing = std::async(std::launch::async, [pack = codec_.pack, picture = slot.held]() mutable {
        std::shared_ptr<const PackedPicture> packed = pack(*picture);
        picture.reset();
        return packed;
      });
    } catch (const std::system_error&) {
      // No thread to be had: CollectPacking packs it when the slot is let go.
    }
  }
}

void ResultSlots::Copy(size_t to, size_t from) { slots_[to] = slots_[from]; }

void ResultSlots::Clear(size_t i) { slots_[i] = Slot{}; }

void ResultSlots::CollectPacking(Slot& slot) {
  if (slot.packing.valid()) {
    slot.packed = slot.packing.get();
    slot.packing = {};
  }
  if (!slot.packed && slot.held) slot.packed = codec_.pack(*slot.held);
}

bool ResultSlots::HoldAlso(int i) {
  Slot& slot = slots_[size_t(i)];
  if (!slot.held) slot.held = slot.unpacked.lock();
  if (!slot.held && slot.packed) {
    slot.held = codec_.unpack(*slot.packed, TakeSpare(size_t(slot.packed->w) * size_t(slot.packed->h), i));
    slot.unpacked = slot.held;
  }
  return slot.held != nullptr;
}

bool ResultSlots::Hold(int current) {
  if (current >= 0 && !HoldAlso(current)) return false;
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (int(i) == current || !slot.held) continue;
    CollectPacking(slot);
    if (!slot.packed) continue;
    KeepSmallCopies(slot);
    slot.unpacked = slot.held;
    KeepPixelsForNextPixmap(std::move(slot.held));
  }
  return true;
}

void ResultSlots::FinishPacking() {
  for (Slot& slot : slots_)
    if (slot.packing.valid()) {
      slot.packed = slot.packing.get();
      slot.packing = {};
    }
}

size_t ResultSlots::PackedBytes() const {
  size_t n = 0;
  for (const Slot& slot : slots_)
    if (slot.packed) n += slot.packed->Bytes();
  return n;
}
