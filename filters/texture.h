// Texture: a grey-level texture repeated over the picture as a relief. Every colour channel C of a
// pixel becomes min(255, trunc(C * k)) with k = 1.0 - strength * r, r the relief of the texel that
// falls on the pixel: (165 - blue) / 165.0, so grey 165 is neutral, 0 darkens to 1 - strength and
// 255 brightens by up to 90/165 * strength. Alpha is not changed.
//
// The texture repeats every TextureMaxX = width - 1 columns and TextureMaxY = height - 1 rows (its
// last column and row are never used). Positions advance incrementally, held as float32: texture
// column tx starts at trunc(FMod((x0 + s1 * TextureMaxX) / zoom, TextureMaxX)) and steps by
// d / zoom, wrapped; rows alike, starting again for every column.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/planes.h"
#include "filters/fast_hooks.h"
#include "filters/frame.h"
#include "filters/preview.h"
#include "platform/platform.h"

// The texture in use: only the blue byte of every texel matters, so that is all it keeps.
struct TextureTexels {
  int w = 0, h = 0;
  // Wrap periods, width - 1 and height - 1. A texture one pixel wide or high would make the period
  // 0 (a NaN position); it gets 1, so its single column or row is used.
  int maxX = 1, maxY = 1;
  std::vector<uint8_t> blue;  // column after column: texel (k, l) at k * h + l
  bool Empty() const { return blue.empty(); }
  uint8_t At(int k, int l) const { return blue[size_t(k) * size_t(h) + size_t(l)]; }
};
TextureTexels TexelsOf(const Pixmap& texture);

// Relief of a texel's blue byte: (165 - b) / 165.0, held as float32.
float TextureRelief(uint8_t b);
// TextureZoom from the zoom slider: 0.1 + 1.9 * s3 (double), held as float32.
float TextureZoomOf(float s3);

struct TextureParams {
  float shiftX = 0.5f, shiftY = 0.5f;  // s1, s2: fractions of the texture period
  float zoom = TextureZoomOf(0.4726842f);  // picture pixels per texel, 0.1..2.0
  float strength = 0.5f;                // s4, 0..1
};

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& TextureDeclaration();
TextureParams TextureParamsOf(const ParamValues& values);

// Texture columns (or rows) met by `count` consecutive picture columns (rows) starting at picture
// coordinate `first`: the render's walk steps by 1.0 / zoom (double), the preview's by
// PreviewStep / zoom (float). The render's are limited to `last`, the table's last column (row).
std::vector<int> TextureRenderSteps(float shift, int period, float zoom, int count, int last);
std::vector<int> TexturePreviewSteps(float first, float shift, int period, float zoom, float step,
                                     int count);

// The shaded channel for every (texel blue byte, channel value): at [b * 256 + c]. Made once per
// pass from the strength; every pixel is then three lookups.
using TextureShading = std::array<uint8_t, 256 * 256>;
std::shared_ptr<const TextureShading> MakeTextureShading(float strength);

// One channel shaded the plain way: min(255, trunc(c * k)), k = 1.0 - strength * relief.
int ShadeChannel(int c, uint8_t texel, float strength);

inline uint32_t ShadePixel(uint32_t argb, const uint8_t* shade) {
  return (argb & 0xFF000000u) | uint32_t(shade[argb >> 16 & 255]) << 16 |
         uint32_t(shade[argb >> 8 & 255]) << 8 | uint32_t(shade[argb & 255]);
}

// The full-size pixel function for RenderFull over the planes (the program) or the decoded pixmap
// (lumora-batch).
template <class Source>
struct TexturedPixelsOf {
  static constexpr unsigned kFastHooks = kFillColumn;
  const TextureTexels* texels = nullptr;
  std::vector<int> tx, ty;  // texture column of every picture column, texture row of every row
  std::shared_ptr<const TextureShading> shading;
  Source source;
  uint32_t operator()(int x, int y) const {
    const uint8_t* shade = shading->data() + size_t(texels->At(tx[size_t(x)], ty[size_t(y)])) * 256;
    return ShadePixel(source.ARGB(SourcePos{x, y}), shade);
  }
  void FillColumn(int x, uint32_t* out) const {
    const uint8_t* column = texels->blue.data() + size_t(tx[size_t(x)]) * size_t(texels->h);
    const uint8_t* table = shading->data();
    for (size_t y = 0; y < ty.size(); ++y)
      out[y] = ShadePixel(source.ARGB(SourcePos{x, int(y)}), table + size_t(column[ty[y]]) * 256);
  }
};
static_assert(CheckFastHooks<TexturedPixelsOf<PlanesView>>());

template <class Source>
TexturedPixelsOf<Source> MakeTexturedPixels(const TextureTexels& texels, const TextureParams& p,
                                            const Source& source, int maxX, int maxY) {
  return {&texels, TextureRenderSteps(p.shiftX, texels.maxX, p.zoom, maxX + 1, texels.w - 1),
          TextureRenderSteps(p.shiftY, texels.maxY, p.zoom, maxY + 1, texels.h - 1), MakeTextureShading(p.strength),
          source};
}

// The shading as a function of position and colour, colour(x, y, argb), for lumora-batch's rows:
// texture columns and rows are worked out for pictures up to `columns` x `rows`.
struct TextureColour {
  std::shared_ptr<const TextureTexels> texels;
  std::vector<int> tx, ty;
  std::shared_ptr<const TextureShading> shading;
  uint32_t operator()(int x, int y, uint32_t argb) const {
    return ShadePixel(argb, shading->data() + size_t(texels->At(tx[size_t(x)], ty[size_t(y)])) * 256);
  }
};
TextureColour MakeTextureColour(std::shared_ptr<const TextureTexels> texels, const TextureParams& p,
                                int columns, int rows);

// One preview pass: the picture pixel at every scan position shaded, plotted opaque.
void PlotTexturePreview(const TextureTexels& texels, const TextureParams& p, const PlanesView& planes);
