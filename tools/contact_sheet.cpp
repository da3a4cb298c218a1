#include "tools/contact_sheet.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "codec/picture_files.h"
#include "platform/blend.h"
#include "tools/batch_filters.h"
#include "tools/recipe.h"

namespace {

constexpr int kBox = 240;         // the longest side of a tile's picture
constexpr int kGap = 16;          // between tiles and around the sheet
constexpr int kCaption = 40;      // two lines under each tile
constexpr int kColumns = 4;
constexpr uint32_t kBackground = 0xFF262A30;

// Area average down to w x h (each target pixel the mean of the source pixels it covers), so a
// large photo shrinks without aliasing. Pictures already small enough are kept.
PixmapPtr Shrink(const PixmapPtr& p, int w, int h) {
  if (w >= p->w && h >= p->h) return p;
  PixmapPtr out = NewPixmap(w, h, kARGB32);
  for (int ty = 0; ty < h; ++ty) {
    const int y0 = int(int64_t(ty) * p->h / h), y1 = std::max(y0 + 1, int(int64_t(ty + 1) * p->h / h));
    for (int tx = 0; tx < w; ++tx) {
      const int x0 = int(int64_t(tx) * p->w / w), x1 = std::max(x0 + 1, int(int64_t(tx + 1) * p->w / w));
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const uint32_t v = ReadPixel(p, x, y);
          for (int c = 0; c < 4; ++c) sum[c] += v >> (8 * c) & 255;
        }
      const uint64_t n = uint64_t(x1 - x0) * uint64_t(y1 - y0);
      uint32_t v = 0;
      for (int c = 0; c < 4; ++c) v |= uint32_t((sum[c] + n / 2) / n) << (8 * c);
      WritePixel(out, tx, ty, v);
    }
  }
  return out;
}

// The size that fits w x h into side x side.
void Fit(int w, int h, int side, int& fw, int& fh) {
  const double s = std::min(1.0, double(side) / std::max(w, h));
  fw = std::max(1, int(w * s + 0.5));
  fh = std::max(1, int(h * s + 0.5));
}

// Draws `text` centred on x (left edge at least at 0) with its top at y, in the program's font:
// set on the canvas, then laid onto the sheet with the canvas brightness as coverage.
void Caption(const PixmapPtr& sheet, const std::string& text, int centreX, int y, const FontPtr& font,
             uint32_t rgb) {
  SetTextFont(font);
  Cls();
  SetDrawScale(1, 1);
  SetAlpha(1);
  SetColor(255, 255, 255);
  const int w = std::min(TextPixelWidth(text), kCanvasW), h = std::min(TextPixelHeight(), kCanvasH);
  DrawTextAt(text, 0, 0);
  const int left = centreX - w / 2;
  for (int ty = 0; ty < h && y + ty < sheet->h; ++ty)
    for (int tx = 0; tx < w; ++tx) {
      const int x = left + tx;
      if (x < 0 || x >= sheet->w) continue;
      const uint32_t a = CanvasPixel(tx, ty) >> 16 & 255;
      if (a == 0) continue;
      const uint32_t under = ReadPixel(sheet, x, y + ty);
      uint32_t mixed = 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        const uint32_t s = rgb >> (8 * c) & 255, d = under >> (8 * c) & 255;
        mixed |= ((s * a + d * (255 - a) + 127) / 255) << (8 * c);
      }
      WritePixel(sheet, x, y + ty, mixed);
    }
}

struct Tile {
  PixmapPtr picture;
  std::string title, subtitle;
};

}  // namespace


int ContactSheet(const std::string& input, const std::string& output, std::ostream& err) {
  std::string ext = std::filesystem::path(output).extension().string();
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  const bool jpeg = ext == ".jpg" || ext == ".jpeg";
  if (ext != ".png" && !jpeg) {
    err << "lumora-batch: cannot tell the format of '" << output
        << "': the output must end in .png, .jpg or .jpeg\n";
    return 2;
  }
  const PixmapPtr picture = LoadPixmapFromFile(input);
  if (!picture) {
    err << "lumora-batch: cannot read the picture '" << input << "': " << LastFileError() << "\n";
    return 1;
  }
  int w, h;
  Fit(picture->w, picture->h, kBox, w, h);
  // The filters run on the shrunk picture: their start values follow its size, as they would in
  // the window for a picture of that size.
  const PixmapPtr small = Shrink(picture, w, h);
  std::vector<Tile> tiles{{small, "Original", std::filesystem::path(input).filename().string()}};
  // In the order of the window's filter list.
  std::vector<const BatchFilter*> filters;
  for (const BatchFilter& f : BatchFilters()) filters.push_back(&f);
  std::stable_sort(filters.begin(), filters.end(), [](const BatchFilter* a, const BatchFilter* b) {
    // A filter without a cell of its own comes after the list's.
    const auto order = [](const BatchFilter* f) { return f->cell < 0 ? 1 << 30 : f->cell; };
    return order(a) < order(b);
  });
  for (const BatchFilter* filter : filters) {
    const BatchFilter& f = *filter;
    Chain chain;
    chain.steps.push_back({&f, {}});
    PixmapPtr result;
    try {
      result = RunChain(chain, small);
    } catch (const BatchError& e) {
      err << "lumora-batch: " << e.what() << "\n";
      return e.status;
    }
    if (!result) {
      err << "lumora-batch: " << f.name << " made no picture for the contact sheet\n";
      return 1;
    }
    int fw, fh;
    Fit(result->w, result->h, kBox, fw, fh);
    const std::string& cell = f.label;
    tiles.push_back({Shrink(result, fw, fh), cell.empty() ? f.name : cell, f.name});
  }

  const int columns = std::min(kColumns, int(tiles.size()));
  const int rows = (int(tiles.size()) + columns - 1) / columns;
  int boxH = 1;  // as high as the highest tile, so a wide picture leaves no empty band
  for (const Tile& t : tiles) boxH = std::max(boxH, t.picture->h);
  const int cellW = kBox + kGap, cellH = boxH + kCaption + kGap;
  PixmapPtr sheet = NewPixmap(kGap + columns * cellW, kGap + rows * cellH, kARGB32);
  if (!sheet) {
    err << "lumora-batch: the contact sheet is too large\n";
    return 1;
  }
  ClearPixels(sheet, kBackground);
  const FontPtr title = LoadTextFont("images/fontin.ttf", 15, 4);
  const FontPtr subtitle = LoadTextFont("images/fontin.ttf", 12, 4);
  for (size_t i = 0; i < tiles.size(); ++i) {
    const int left = kGap + int(i % size_t(columns)) * cellW, top = kGap + int(i / size_t(columns)) * cellH;
    const Tile& t = tiles[i];
    // Centred in its box, at the bottom edge of it, so the captions line up.
    BlendPixmap(sheet, t.picture, left + (kBox - t.picture->w) / 2, top + boxH - t.picture->h, 1.0f);
    Caption(sheet, t.title, left + kBox / 2, top + boxH + 4, title, 0xF2F2F2);
    Caption(sheet, t.subtitle, left + kBox / 2, top + boxH + 23, subtitle, 0xA8B4C4);
  }
  const bool written = jpeg ? SavePixmapAsJPEG(sheet, output, 90) : SavePixmapAsPNG(sheet, output, 5);
  if (!written) {
    err << "lumora-batch: cannot write '" << output << "': " << LastFileError() << "\n";
    return 1;
  }
  return 0;
}
