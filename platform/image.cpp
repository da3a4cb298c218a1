// Drawable images: frames cut from the source pixmap (read in place), a handle, and box-filtered
// reductions for shrinking.
#include <algorithm>

#include "platform/large_buffers.h"
#include "platform/parallel.h"
#include "platform/platform.h"
#include "platform/raster.h"

namespace {

// A frame points straight into the source's pixels, so the buffer must hold at least w*h words
// before any cell is cut from it.
bool Usable(const PixmapPtr& p) {
  return p && p->w > 0 && p->h > 0 && p->px.size() >= size_t(p->w) * size_t(p->h);
}

// Cells are numbered left to right, row by row, and only whole cells count. For example, a 100x50
// source with 32x32 cells gives perRow 3 and rows 1, so first + count may be at most 3.
ImagePtr MakeImage(const PixmapPtr& source, int cellW, int cellH, int first, int count) {
  if (!Usable(source) || cellW <= 0 || cellH <= 0 || first < 0 || count <= 0) return nullptr;
  int perRow = source->w / cellW;
  int rows = source->h / cellH;
  // The product is taken in 64 bits so that huge cell counts cannot overflow the check.
  if (perRow == 0 || rows == 0 || int64_t(first) + count > int64_t(perRow) * rows) return nullptr;
  auto image = std::make_shared<Image>();
  image->source = source;
  // A source without alpha is read as keyed texels on its first halving.
  image->keyed = !source->HasAlpha();
  image->w = cellW;
  image->h = cellH;
  image->frames.resize(size_t(count));
  for (int i = 0; i < count; ++i) {
    int cell = first + i;
    image->frames[size_t(i)].x = (cell % perRow) * cellW;
    image->frames[size_t(i)].y = (cell / perRow) * cellH;
  }
  return image;
}

// Halves a picture with a 2x2 box into a premultiplied copy; an odd last row or column is
// averaged with itself so that nothing is lost at the edges.
template <raster::Texels kTexels>
raster::Level Halve(const uint32_t* src, int w, int h, int stride) {
  raster::Level out;
  // Rounds up, so a 5-pixel side halves to 3 and a 1-pixel side stays 1.
  out.w = std::max(1, (w + 1) / 2);
  out.h = std::max(1, (h + 1) / 2);
  AllocateOnHugePages(out.px, size_t(out.w) * size_t(out.h));
  auto load = raster::LoadPremultiplied<kTexels>;
  // A photo's first halving is millions of pixels: its rows are shared between the cores.
  const int workers = int64_t(out.w) * out.h >= (int64_t(1) << 18) ? WorkerCount(0) : 1;
  ForEachChunk(out.h, 16, workers, [&](int firstRow, int endRow) {
  for (int y = firstRow; y < endRow; ++y) {
    // Clamping repeats the last row: with h = 5, output row 2 reads source rows 4 and 4.
    const uint32_t* r0 = src + size_t(std::min(2 * y, h - 1)) * size_t(stride);
    const uint32_t* r1 = src + size_t(std::min(2 * y + 1, h - 1)) * size_t(stride);
    uint32_t* dst = out.px.data() + size_t(y) * size_t(out.w);
    for (int x = 0; x < out.w; ++x) {
      int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      uint32_t a = load(r0[x0]), b = load(r0[x1]), c = load(r1[x0]), d = load(r1[x1]);
      // Red and blue sit in separate 16-bit lanes. Four 8-bit values sum to at most 1020, plus 2
      // for rounding, so no lane carries into the next, and shifting right by 2 gives the rounded
      // average. ag does the same for alpha and green, shifted down by 8.
      uint32_t rb = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) +
                    (d & 0x00FF00FFu) + 0x00020002u;
      uint32_t ag = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) +
                    ((c >> 8) & 0x00FF00FFu) + ((d >> 8) & 0x00FF00FFu) + 0x00020002u;
      dst[x] = ((rb >> 2) & 0x00FF00FFu) | (((ag >> 2) & 0x00FF00FFu) << 8);
    }
  }
  });
  return out;
}

}  // namespace

// The pointer walks the source with a row stride of source->w, not w. It is null when the frame is
// out of range or its cell no longer fits inside the source.
const uint32_t* Image::FramePixels(int frame) const {
  if (frame < 0 || frame >= int(frames.size()) || !source) return nullptr;
  const raster::Frame& f = frames[size_t(frame)];
  if (f.x + w > source->w || f.y + h > source->h ||
      source->px.size() < size_t(source->w) * size_t(source->h))
    return nullptr;
  return source->px.data() + size_t(f.y) * size_t(source->w) + size_t(f.x);
}

// Level n is the frame halved n times and is cached in reduced[n-1], where w == 0 marks a level
// not yet built. Level 1 comes from the source pixels; each later level is built from the one
// before, recursively, so asking for level 3 first builds levels 1 and 2.
const raster::Level& Image::Reduced(int frame, int level) {
  raster::Frame& f = frames[size_t(frame)];
  // Levels may have been adopted from another image with the ones before them left out.
  if (int(f.reduced.size()) < level) f.reduced.resize(size_t(level));
  if (f.reduced[size_t(level - 1)].w == 0) {
    raster::Level made;
    if (level == 1) {
      const uint32_t* px = FramePixels(frame);
      made = keyed ? Halve<raster::Texels::kKeyed>(px, w, h, source->w)
                   : Halve<raster::Texels::kStraight>(px, w, h, source->w);
    } else {
      const raster::Level& prev = Reduced(frame, level - 1);
      made = Halve<raster::Texels::kPremultiplied>(prev.px.data(), prev.w, prev.h, prev.w);
    }
    f.reduced[size_t(level - 1)] = std::move(made);
  }
  return f.reduced[size_t(level - 1)];
}

// Keeps only the first frame's levels that are already built and no larger than maxPixels. Each is
// tagged with its level number so AdoptReductions can put it back in place. The result is null
// when none qualify.
ImageReductionsPtr SmallReductions(const ImagePtr& image, int64_t maxPixels) {
  if (!image || image->frames.empty()) return nullptr;
  auto kept = std::make_shared<ImageReductions>();
  kept->w = image->w;
  kept->h = image->h;
  const std::vector<raster::Level>& reduced = image->frames[0].reduced;
  for (size_t i = 0; i < reduced.size(); ++i)
    if (reduced[i].w > 0 && int64_t(reduced[i].w) * reduced[i].h <= maxPixels)
      kept->levels.emplace_back(int(i) + 1, reduced[i]);
  return kept->levels.empty() ? nullptr : kept;
}

void AdoptReductions(const ImagePtr& image, const ImageReductionsPtr& reductions) {
  // Levels are only valid for a picture of the same size. Only empty slots are filled, so levels
  // the image already built stay as they are.
  if (!image || image->frames.empty() || !reductions || reductions->w != image->w || reductions->h != image->h)
    return;
  std::vector<raster::Level>& reduced = image->frames[0].reduced;
  for (const auto& [level, copy] : reductions->levels) {
    if (int(reduced.size()) < level) reduced.resize(size_t(level));
    if (reduced[size_t(level - 1)].w == 0) reduced[size_t(level - 1)] = copy;
  }
}

ImagePtr LoadDrawImage(const PixmapPtr& source) {
  if (!Usable(source)) return nullptr;
  return MakeImage(source, source->w, source->h, 0, 1);
}

ImagePtr LoadDrawAnimImage(const PixmapPtr& source, int cellW, int cellH, int first, int count) {
  return MakeImage(source, cellW, cellH, first, count);
}

void CentreImageHandle(const ImagePtr& image) {
  if (!image) return;
  // Integer halves: a width of 5 puts the handle at 2.0.
  image->handleX = float(image->w / 2);
  image->handleY = float(image->h / 2);
}

void SetImageHandle(const ImagePtr& image, float x, float y) {
  if (!image) return;
  image->handleX = x;
  image->handleY = y;
}

int ImageW(const ImagePtr& image) { return image ? image->w : 0; }
int ImageH(const ImagePtr& image) { return image ? image->h : 0; }
int ImageFrames(const ImagePtr& image) { return image ? int(image->frames.size()) : 0; }
// The frames read this pixmap in place, so pixels written through it appear in the next
// FramePixels call.
PixmapPtr LockImagePixmap(const ImagePtr& image) { return image ? image->source : nullptr; }
