// Text with FreeType: fonts from resources or files, glyph coverage cached per code point, drawn
// from the text's top-left corner in the current colour, alpha, blend and draw scale.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/platform.h"
#include "platform/raster.h"
#include "platform/state.h"
#include "resources/resources.h"

namespace {

// Style bits as the program passes them: 1 bold, 2 italic, 4 smoothed (antialiased).
constexpr int kStyleBold = 1, kStyleItalic = 2, kStyleSmooth = 4;
constexpr int kMaxFontPixels = 1024;

using Library = std::shared_ptr<FT_LibraryRec_>;

Library FreeTypeLibrary() {
  static Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return Library();
    return Library(lib, [](FT_Library l) { FT_Done_FreeType(l); });
  }();
  return library;
}

struct Glyph {
  int w = 0, h = 0;
  int left = 0, top = 0;  // bitmap offset from the pen position on the baseline (top: upwards)
  long advance = 0;       // 26.6
  FT_UInt index = 0;
  std::vector<uint8_t> coverage;  // w*h, 0..255
};

std::vector<uint8_t> ReadSource(const std::string& source) {
  ResourceData res = FindResource(source);
  if (res.data) return std::vector<uint8_t>(res.data, res.data + res.size);
  std::ifstream in(source, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Strict UTF-8; false on any malformed, overlong or surrogate sequence.
bool DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
  static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  for (size_t i = 0; i < text.size();) {
    uint8_t c = uint8_t(text[i]);
    int extra;
    uint32_t cp;
    if (c < 0x80) {
      extra = 0, cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07u;
    } else {
      return false;
    }
    if (text.size() - i <= size_t(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      uint8_t cc = uint8_t(text[i + size_t(k)]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return true;
}

// UTF-8 when the whole text is valid UTF-8, else one Latin-1 character per byte.
std::vector<uint32_t> CodePoints(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  if (DecodeUtf8(text, out)) return out;
  out.clear();
  for (char ch : text) out.push_back(uint8_t(ch));
  return out;
}

}  // namespace

struct Font {
  Library library;
  std::vector<uint8_t> bytes;  // FreeType reads the face from here for its whole life
  FT_Face face = nullptr;
  int style = 0;
  int ascender = 0, descender = 0;  // pixels, descender positive downwards
  std::unordered_map<uint32_t, Glyph> glyphs;

  ~Font() {
    if (face) FT_Done_Face(face);
  }

  const Glyph& GlyphFor(uint32_t codePoint) {
    auto it = glyphs.find(codePoint);
    if (it != glyphs.end()) return it->second;
    Glyph g;
    g.index = FT_Get_Char_Index(face, codePoint);
    const bool smooth = style & kStyleSmooth;
    if (FT_Load_Glyph(face, g.index, smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO) == 0) {
      if (style & kStyleBold) FT_GlyphSlot_Embolden(face->glyph);
      if (style & kStyleItalic) FT_GlyphSlot_Oblique(face->glyph);
      if (FT_Render_Glyph(face->glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0)
        Capture(face->glyph, g);
    }
    return glyphs.emplace(codePoint, std::move(g)).first->second;
  }

  static void Capture(FT_GlyphSlot slot, Glyph& g) {
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = slot->advance.x;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.w = int(bm.width);
    g.h = int(bm.rows);
    g.coverage.assign(size_t(g.w) * size_t(g.h), 0);
    for (int y = 0; y < g.h; ++y) {
      const uint8_t* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
      for (int x = 0; x < g.w; ++x) {
        uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                                                        : row[x];
        g.coverage[size_t(y) * size_t(g.w) + size_t(x)] = v;
      }
    }
  }

  long Kerning(FT_UInt left, FT_UInt right) const {
    if (!left || !right || !FT_HAS_KERNING(face)) return 0;
    FT_Vector delta{0, 0};
    return FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &delta) == 0 ? delta.x : 0;
  }

  // Calls place(glyph, penX) for each character, penX in pixels from the text's left end, and
  // returns the total advance in 26.6.
  template <typename Place>
  long Layout(const std::string& text, Place place) {
    long pen = 0;
    FT_UInt prev = 0;
    for (uint32_t cp : CodePoints(text)) {
      const Glyph& g = GlyphFor(cp);
      pen += Kerning(prev, g.index);
      place(g, int((pen + 32) >> 6));
      pen += g.advance;
      prev = g.index;
    }
    return pen;
  }
};

FontPtr LoadTextFont(const std::string& source, int size, int style) {
  if (size < 1 || size > kMaxFontPixels) return nullptr;
  auto font = std::make_shared<Font>();
  font->library = FreeTypeLibrary();
  font->bytes = ReadSource(source);
  if (!font->library || font->bytes.empty()) return nullptr;
  if (FT_New_Memory_Face(font->library.get(), font->bytes.data(), FT_Long(font->bytes.size()), 0,
                         &font->face) != 0) {
    font->face = nullptr;
    return nullptr;
  }
  FT_Select_Charmap(font->face, FT_ENCODING_UNICODE);
  if (FT_Set_Pixel_Sizes(font->face, 0, FT_UInt(size)) != 0) return nullptr;
  font->style = style;
  font->ascender = int((font->face->size->metrics.ascender + 63) >> 6);
  font->descender = int((-font->face->size->metrics.descender + 63) >> 6);
  return font;
}

void SetTextFont(const FontPtr& font) { CurrentDrawState().font = font; }

int TextPixelWidth(const std::string& text) {
  const FontPtr& font = CurrentDrawState().font;
  if (!font) return 0;
  return int((font->Layout(text, [](const Glyph&, int) {}) + 32) >> 6);
}

int TextPixelHeight() {
  const FontPtr& font = CurrentDrawState().font;
  return font ? font->ascender + font->descender : 0;
}

namespace {

// Canvas pixels whose centres fall in [lo, hi) of text coordinates, for a text whose top-left
// corner is drawn at pos with factor scale.
void GlyphRange(double pos, double scale, int lo, int hi, int limit, int& d0, int& d1) {
  d0 = d1 = 0;
  if (lo >= hi) return;
  double e0 = pos + lo * scale - 0.5, e1 = pos + hi * scale - 0.5;
  if (scale > 0) {
    d0 = -raster::SafeFloor(-e0);
    d1 = -raster::SafeFloor(-e1);
  } else {
    d0 = raster::SafeFloor(e1) + 1;
    d1 = raster::SafeFloor(e0) + 1;
  }
  d0 = std::max(d0, 0);
  d1 = std::min(d1, limit);
}

// Text coordinate (nearest sample) of canvas pixel d.
inline int TextCoord(int d, double pos, double scale) {
  return raster::SafeFloor((d + 0.5 - pos) / scale);
}

}  // namespace

// Glyph coverage acts as alpha: a = coverage * SetAlpha, colour = SetColor. Ink stays inside the
// advance box [x, x + TextPixelWidth) and below y, so that right-aligned and centred texts end
// where their width says; only a faint antialiased fringe (the left edge of a "T") is cut.
void DrawTextAt(const std::string& text, float x, float y) {
  if (CanvasFrozen()) return;
  const DrawState& d = CurrentDrawState();
  const FontPtr& font = d.font;
  const double sx = d.scaleX, sy = d.scaleY;
  if (!font || !std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) return;
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const uint32_t alpha = uint32_t(std::lround(d.alpha * 255.0f));
  if (alpha == 0) return;
  const uint32_t rgb = (uint32_t(d.r) << 16) | (uint32_t(d.g) << 8) | uint32_t(d.b);
  const bool light = d.blend == kBlendLight;
  uint32_t* canvas = CanvasData();
  const int width = int((font->Layout(text, [](const Glyph&, int) {}) + 32) >> 6);
  std::vector<int> columns;  // glyph column of each canvas column
  font->Layout(text, [&](const Glyph& g, int penX) {
    if (g.w == 0 || g.h == 0) return;
    const int gx = penX + g.left, gy = font->ascender - g.top;  // glyph's top-left in text coords
    int dx0, dx1, dy0, dy1;
    GlyphRange(x, sx, std::max(gx, 0), std::min(gx + g.w, width), kCanvasW, dx0, dx1);
    GlyphRange(y, sy, std::max(gy, 0), gy + g.h, kCanvasH, dy0, dy1);
    if (dx0 >= dx1) return;
    columns.resize(size_t(dx1 - dx0));
    for (int dx = dx0; dx < dx1; ++dx)
      columns[size_t(dx - dx0)] = std::clamp(TextCoord(dx, x, sx) - gx, 0, g.w - 1);
    for (int dy = dy0; dy < dy1; ++dy) {
      int ly = std::clamp(TextCoord(dy, y, sy) - gy, 0, g.h - 1);
      const uint8_t* cov = g.coverage.data() + size_t(ly) * size_t(g.w);
      uint32_t* dst = canvas + size_t(dy) * kCanvasW;
      for (int dx = dx0; dx < dx1; ++dx) {
        uint32_t c = cov[columns[size_t(dx - dx0)]];
        if (c == 0) continue;
        uint32_t a = raster::Div255(c * alpha);
        if (light) {
          uint32_t lit = raster::Div255Pair((rgb & 0x00FF00FFu) * a) |
                         (raster::Div255Pair(((rgb >> 8) & 0xFFu) * a) << 8);
          dst[dx] = raster::AddSaturate(lit, dst[dx]);
        } else {
          dst[dx] = a == 255 ? (0xFF000000u | rgb) : raster::OverStraight(rgb, a, dst[dx]);
        }
      }
    }
  });
}
