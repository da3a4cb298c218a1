/*
 * Texture filter arithmetic. The texture's low bytes are copied into a column-major table, and
 * texel indices are worked out per column and per row for both render and preview. A 256 by 256
 * shading table scales each colour channel by its texel's relief. MakeTextureColour bundles
 * texels, index lists and table for the render. PlotTexturePreview builds the same pieces for the
 * preview scan, then shades the current planes in column chunks across workers.
 */
#include "filters/texture.h"

#include <algorithm>
#include <cmath>

#include "document/document.h"
#include "filters/frame.h"
#include "platform/large_buffers.h"
#include "platform/parallel.h"

TextureTexels TexelsOf(const Pixmap& texture) {
  TextureTexels t;
  // An empty texture gives default texels with no table.
  if (texture.w < 1 || texture.h < 1) return t;
  t.w = texture.w;
  t.h = texture.h;
  // maxX and maxY serve as the periods of the repeat; the minimum of 1 keeps the period non-zero
  // for a one-column or one-row texture.
  t.maxX = std::max(1, t.w - 1);
  t.maxY = std::max(1, t.h - 1);
  // Column-major layout: texel (k, l) sits at k * h + l, so one texture column is contiguous.
  AllocateOnHugePages(t.blue, size_t(t.w) * size_t(t.h));
  // Bands of columns walked row by row: a large file read column by column would miss the cache
  // at every texel.
  constexpr int kBand = 64;
  for (int k0 = 0; k0 < t.w; k0 += kBand)
    for (int l = 0; l < t.h; ++l)
      for (int k = k0; k < std::min(t.w, k0 + kBand); ++k)
        t.blue[size_t(k) * size_t(t.h) + size_t(l)] = uint8_t(texture.at(k, l));
  return t;
}

// The relief is 1 at b = 0, 0 at b = 165 and about -0.545 at b = 255.
float TextureRelief(uint8_t b) { return float((165 - int(b)) / 165.0); }

// Slider positions 0..1 give zooms 0.1..2.0.
float TextureZoomOf(float s3) { return float(0.1 + 1.9 * s3); }

namespace {
int FirstStep(float first, float shift, int period, float zoom) {
  // The start index is the shift, taken as a fraction of the period, divided by the zoom and
  // wrapped into the period. Example: shift 0.5, period 100 and zoom 2 give 50 / 2 = 25.
  return TruncToInt(std::fmod((first + shift * float(period)) / zoom, float(period)));
}
}  // namespace

std::vector<int> TextureRenderSteps(float shift, int period, float zoom, int count, int last) {
  std::vector<int> out(size_t(std::max(0, count)));
  if (out.empty()) return out;
  // Each pixel advances 1 / zoom texels; at zoom 2 that is half a texel, so each texel spans two
  // pixels.
  const double step = 1.0 / zoom;
  float t = float(FirstStep(0.0f, shift, period, zoom));
  // last caps the index at w - 1 or h - 1, the edge of the table, which can lie beyond the period.
  out[0] = std::min(TruncToInt(t), last);
  for (size_t i = 1; i < out.size(); ++i) {
    // The remainder is below the period, but held as float32 it can round up to the period itself:
    // one texel past the table when the texture is a single column or row.
    t = float(std::fmod(double(t) + step, double(period)));
    out[i] = std::min(TruncToInt(t), last);
  }
  return out;
}

std::vector<int> TexturePreviewSteps(float first, float shift, int period, float zoom, float step,
                                     int count) {
  std::vector<int> out(size_t(std::max(0, count)));
  if (out.empty()) return out;
  // Each preview sample lies step picture pixels past the last, so the texture moves step / zoom
  // per sample. Unlike the render, the sum stays float32 and has no cap.
  const float d = step / zoom;
  float t = float(FirstStep(first, shift, period, zoom));
  out[0] = TruncToInt(t);
  for (size_t i = 1; i < out.size(); ++i) {
    t = std::fmod(t + d, float(period));
    out[i] = TruncToInt(t);
  }
  return out;
}

int ShadeChannel(int c, uint8_t texel, float strength) {
  // The factor is k = 1 - strength * relief; a texel above 165 has negative relief and brightens
  // the channel, which is capped at 255.
  const float k = float(1.0 - strength * TextureRelief(texel));
  return TruncToInt(std::min(255.0f, float(c) * k));
}

std::shared_ptr<const TextureShading> MakeTextureShading(float strength) {
  auto table = std::make_shared<TextureShading>();
  // Row b of the table holds the shaded value of every channel value c under texel b.
  for (int b = 0; b < 256; ++b)
    for (int c = 0; c < 256; ++c) (*table)[size_t(b) * 256 + size_t(c)] = uint8_t(ShadeChannel(c, uint8_t(b), strength));
  return table;
}

TextureColour MakeTextureColour(std::shared_ptr<const TextureTexels> texels, const TextureParams& p,
                                int columns, int rows) {
  TextureColour c{std::move(texels), {}, {}, MakeTextureShading(p.strength)};
  // The periods are maxX and maxY, and the caps are w - 1 and h - 1.
  c.tx = TextureRenderSteps(p.shiftX, c.texels->maxX, p.zoom, columns, c.texels->w - 1);
  c.ty = TextureRenderSteps(p.shiftY, c.texels->maxY, p.zoom, rows, c.texels->h - 1);
  return c;
}

void PlotTexturePreview(const TextureTexels& texels, const TextureParams& p, const PlanesView& planes) {
  const PreviewScan scan = CurrentPreviewScan();
  // An empty scan plots nothing, which also keeps scan.u[0] and scan.v[0] below in range.
  if (scan.Empty()) return;
  const std::vector<int> tx = TexturePreviewSteps(scan.u[0], p.shiftX, texels.maxX, p.zoom, PreviewStep,
                                                  int(scan.u.size()));
  const std::vector<int> ty = TexturePreviewSteps(scan.v[0], p.shiftY, texels.maxY, p.zoom, PreviewStep,
                                                  int(scan.v.size()));
  const auto shading = MakeTextureShading(p.strength);
  const size_t rows = scan.v.size();
  std::vector<int> pictureRow(rows);
  // Picture rows are the truncated scan positions, shared by every column.
  for (size_t j = 0; j < rows; ++j) pictureRow[j] = TruncToInt(scan.v[j]);
  // The result is column-major, with column i starting at i * rows.
  std::vector<uint32_t> argb(scan.u.size() * rows);
  // Each worker writes only the columns of its own chunk into argb, so the chunks never share an
  // element.
  ForEachChunk(int(scan.u.size()), 8, WorkerCount(0), [&](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      const int x = TruncToInt(scan.u[size_t(i)]);
      const uint8_t* column = texels.blue.data() + size_t(tx[size_t(i)]) * size_t(texels.h);
      uint32_t* out = argb.data() + size_t(i) * rows;
      for (size_t j = 0; j < rows; ++j)
        out[j] = ShadePixel(planes.ARGB(x, pictureRow[j]), shading->data() + size_t(column[ty[j]]) * 256);
    }
  });
  PlotPreviewColours(scan, argb, PreviewAlpha::kOpaque);
}
