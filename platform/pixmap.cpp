// Pixmaps in memory: creation, copies, pixel access and resampling.
#include <algorithm>
#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/large_buffers.h"
#include "platform/file_support.h"
#include "platform/parallel.h"
#include "platform/state.h"

bool PixmapSizeAllowed(int64_t w, int64_t h) {
  return w >= 1 && h >= 1 && w <= kMaxPixmapSide && h <= kMaxPixmapSide &&
         w * h <= kMaxPixmapPixels;
}

namespace {
PixmapPtr PixmapOfSize(int w, int h, PixmapFormat format) {
  if (!PixmapSizeAllowed(w, h)) return nullptr;
  auto p = std::make_shared<Pixmap>();
  p->w = w;
  p->h = h;
  p->format = format == kRGB24 ? kRGB24 : kARGB32;
  return p;
}
}  // namespace

namespace {
// Smaller buffers come from the heap's own free lists anyway.
constexpr size_t kSparePixels = size_t(1) << 20;
std::mutex spareMutex;
UnfilledVector<uint32_t> sparePixels;

// The spare when it has n pixels; nothing otherwise, letting go of a spare of another size when
// n is large (the pictures now have that size).
UnfilledVector<uint32_t> TakeSparePixels(size_t n) {
  UnfilledVector<uint32_t> taken;
  std::lock_guard<std::mutex> lock(spareMutex);
  if (sparePixels.size() == n || n >= kSparePixels) taken.swap(sparePixels);
  if (taken.size() != n) taken = {};
  return taken;
}
}  // namespace

void KeepPixelsForNextPixmap(PixmapPtr p) {
  if (!p || p.use_count() != 1 || p->px.size() < kSparePixels) return;
  std::lock_guard<std::mutex> lock(spareMutex);
  sparePixels.swap(p->px);  // an earlier spare goes with p
}

void LetGoOfSparePixels() {
  UnfilledVector<uint32_t> gone;
  std::lock_guard<std::mutex> lock(spareMutex);
  gone.swap(sparePixels);
}

PixmapPtr NewPixmapToFill(int w, int h, PixmapFormat format) {
  PixmapPtr p = PixmapOfSize(w, h, format);
  if (!p) return p;
  const size_t n = size_t(w) * size_t(h);
  p->px = TakeSparePixels(n);
  if (p->px.size() != n) AllocateOnHugePages(p->px, n);
  return p;
}

PixmapPtr NewPixmapToFillInSmallPages(int w, int h, PixmapFormat format) {
  PixmapPtr p = PixmapOfSize(w, h, format);
  if (p) p->px.resize(size_t(w) * size_t(h));
  return p;
}

PixmapPtr NewPixmap(int w, int h, PixmapFormat format) {
  PixmapPtr p = NewPixmapToFill(w, h, format);
  if (p) FillOnAllCores(p->px, p->format == kRGB24 ? 0xFF000000u : 0u);
  return p;
}

PixmapPtr CopyPixmap(const PixmapPtr& p) {
  if (!p) return nullptr;
  return std::make_shared<Pixmap>(*p);
}

int PixmapW(const PixmapPtr& p) { return p ? p->w : 0; }
int PixmapH(const PixmapPtr& p) { return p ? p->h : 0; }

uint32_t ReadPixel(const PixmapPtr& p, int x, int y) {
  if (!p || x < 0 || y < 0 || x >= p->w || y >= p->h) return 0;
  uint32_t v = p->at(x, y);
  return p->format == kRGB24 ? v | 0xFF000000u : v;
}

void WritePixel(const PixmapPtr& p, int x, int y, uint32_t argb) {
  if (!p || x < 0 || y < 0 || x >= p->w || y >= p->h) return;
  p->at(x, y) = p->format == kRGB24 ? argb | 0xFF000000u : argb;
}

void ClearPixels(const PixmapPtr& p, uint32_t argb) {
  if (!p) return;
  std::fill(p->px.begin(), p->px.end(), p->format == kRGB24 ? argb | 0xFF000000u : argb);
}

namespace {

// Colour channels weighted by alpha, so that transparent pixels do not bleed their (meaningless)
// colour into visible neighbours when averaging or interpolating.
struct Accum {
  double a = 0, r = 0, g = 0, b = 0;
  void Add(uint32_t v, double weight) {
    double wa = weight * double(v >> 24);
    a += wa;
    r += wa * double((v >> 16) & 0xFF);
    g += wa * double((v >> 8) & 0xFF);
    b += wa * double(v & 0xFF);
  }
  uint32_t Result(double totalWeight) const {
    if (a <= 0) return 0;
    auto ch = [](double v) { return uint32_t(std::clamp(v + 0.5, 0.0, 255.0)); };
    return ch(a / totalWeight) << 24 | ch(r / a) << 16 | ch(g / a) << 8 | ch(b / a);
  }
};

uint32_t PixelArgb(const Pixmap& p, int x, int y) {
  uint32_t v = p.at(x, y);
  return p.format == kRGB24 ? v | 0xFF000000u : v;
}

// Averages fx x fy blocks (smaller at the right and bottom edges), weighting colour by alpha.
// The sums are whole numbers far below 2^53, so adding them up in integers gives exactly the
// double-precision average, at a fraction of the cost; the rows are shared between the cores.
PixmapPtr BoxReduce(const Pixmap& src, int fx, int fy) {
  int w = (src.w + fx - 1) / fx, h = (src.h + fy - 1) / fy;
  auto out = NewPixmap(w, h, src.format);
  const uint32_t opaque = src.format == kRGB24 ? 0xFF000000u : 0u;
  ForEachChunk(h, 4, WorkerCount(0), [&](int firstRow, int endRow) {
    const size_t n = size_t(w);
    std::vector<uint64_t> sa(n), sr(n), sg(n), sb(n);
    for (int y = firstRow; y < endRow; ++y) {
      std::fill(sa.begin(), sa.end(), 0);
      std::fill(sr.begin(), sr.end(), 0);
      std::fill(sg.begin(), sg.end(), 0);
      std::fill(sb.begin(), sb.end(), 0);
      const int y0 = y * fy, y1 = std::min(src.h, y0 + fy);
      for (int sy = y0; sy < y1; ++sy) {
        const uint32_t* row = src.px.data() + size_t(sy) * size_t(src.w);
        for (int x = 0; x < w; ++x) {
          const int x0 = x * fx, x1 = std::min(src.w, x0 + fx);
          // Plain sums first; when every alpha is 255, the weighted sums are 255 times them.
          uint32_t a = 0, r = 0, g = 0, b = 0;
          for (int sx = x0; sx < x1; ++sx) {
            const uint32_t v = row[sx] | opaque;
            a += v >> 24;
            r += (v >> 16) & 0xFF;
            g += (v >> 8) & 0xFF;
            b += v & 0xFF;
          }
          if (a == 255u * uint32_t(x1 - x0)) {
            sa[size_t(x)] += a;
            sr[size_t(x)] += 255u * uint64_t(r);
            sg[size_t(x)] += 255u * uint64_t(g);
            sb[size_t(x)] += 255u * uint64_t(b);
            continue;
          }
          for (int sx = x0; sx < x1; ++sx) {
            const uint32_t v = row[sx], alpha = v >> 24;
            sa[size_t(x)] += alpha;
            sr[size_t(x)] += alpha * ((v >> 16) & 0xFF);
            sg[size_t(x)] += alpha * ((v >> 8) & 0xFF);
            sb[size_t(x)] += alpha * (v & 0xFF);
          }
        }
      }
      for (int x = 0; x < w; ++x) {
        const int x0 = x * fx, x1 = std::min(src.w, x0 + fx);
        Accum acc{double(sa[size_t(x)]), double(sr[size_t(x)]), double(sg[size_t(x)]),
                  double(sb[size_t(x)])};
        out->at(x, y) = acc.Result(double((x1 - x0) * (y1 - y0)));
      }
    }
  });
  return out;
}

// Source coordinate of a destination pixel centre, split into a base index and a weight.
struct Tap {
  int i0, i1;
  double t;
};

std::vector<Tap> LinearTaps(int srcLen, int dstLen) {
  std::vector<Tap> taps(static_cast<size_t>(dstLen));
  double ratio = double(srcLen) / double(dstLen);
  for (int i = 0; i < dstLen; ++i) {
    double s = std::clamp((i + 0.5) * ratio - 0.5, 0.0, double(srcLen - 1));
    int i0 = int(s);
    taps[size_t(i)] = {i0, std::min(i0 + 1, srcLen - 1), s - i0};
  }
  return taps;
}

PixmapPtr Bilinear(const Pixmap& src, int w, int h) {
  auto out = NewPixmap(w, h, src.format);
  auto tx = LinearTaps(src.w, w), ty = LinearTaps(src.h, h);
  for (int y = 0; y < h; ++y) {
    const Tap& v = ty[size_t(y)];
    for (int x = 0; x < w; ++x) {
      const Tap& u = tx[size_t(x)];
      Accum acc;
      acc.Add(PixelArgb(src, u.i0, v.i0), (1 - u.t) * (1 - v.t));
      acc.Add(PixelArgb(src, u.i1, v.i0), u.t * (1 - v.t));
      acc.Add(PixelArgb(src, u.i0, v.i1), (1 - u.t) * v.t);
      acc.Add(PixelArgb(src, u.i1, v.i1), u.t * v.t);
      out->at(x, y) = acc.Result(1.0);
    }
  }
  return out;
}

}  // namespace

// Linear interpolation alone would skip most source pixels when shrinking a lot (aliasing), so a
// reduction by more than 2x is first averaged down by a whole factor, leaving at most 2x to
// interpolate.
PixmapPtr ScalePixmap(const PixmapPtr& p, int w, int h) {
  if (!p || p->w < 1 || p->h < 1 || p->px.size() != size_t(p->w) * size_t(p->h)) return nullptr;
  if (!PixmapSizeAllowed(w, h)) return nullptr;
  int fx = p->w > 2 * w ? p->w / w : 1;
  int fy = p->h > 2 * h ? p->h / h : 1;
  if (fx == 1 && fy == 1) return Bilinear(*p, w, h);
  auto reduced = BoxReduce(*p, fx, fy);
  return Bilinear(*reduced, w, h);
}
