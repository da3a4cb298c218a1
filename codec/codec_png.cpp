// PNG reading with libpng, writing with ISA-L's deflate. libpng reports errors by longjmp, so
// everything with a destructor lives outside the function that calls setjmp, and the pixmap is
// allocated only after the header passed the size limits.
#include <isa-l.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "codec/pixmap_codec.h"

namespace {

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (n > r->size - r->pos) png_error(png, "truncated");
  memcpy(out, r->data + r->pos, n);
  r->pos += n;
}

// libpng warns that a side exceeds the limit, then fails with "Invalid IHDR data".
void Quiet(png_structp, png_const_charp message) {
  if (message && std::strstr(message, "exceeds user limit")) RefuseDecode(kPictureTooLarge);
}

[[noreturn]] void Fail(png_structp png, png_const_charp message) {
  if (message && std::strstr(message, "exceeds user limit")) RefuseDecode(kPictureTooLarge);
  longjmp(png_jmpbuf(png), 1);
}

// Sets up 8-bit output with 4 bytes per pixel laid out as one host-order ARGB word.
void SetArgbTransforms(png_structp png, png_infop info) {
  png_set_expand(png);  // palette, low-bit grey and tRNS become 8-bit channels with alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  if (!(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) &&
      !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, kLittleEndian ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
  if (kLittleEndian)
    png_set_bgr(png);
  else
    png_set_swap_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// Ancillary chunks other than transparency do not change the pixels we show: skipped unread,
// whatever length they claim, so a text chunk that claims 2 GB costs nothing.
// The metadata a result keeps (iCCP, eXIf, the iTXt of XMP) is read, within the same bounds.
constexpr png_byte kSkippedChunks[] = "bKGD\0cHRM\0cICP\0gAMA\0hIST\0oFFs\0"
                                      "pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
constexpr char kXmpKey[] = "XML:com.adobe.xmp";

// The profile, EXIF and XMP of the chunks before the pixels.
void ReadMetadata(png_structp png, png_infop info, DecodedExtras& extras) {
  png_charp name = nullptr;
  int method = 0;
  png_bytep profile = nullptr;
  png_uint_32 profileSize = 0;
  if (png_get_iCCP(png, info, &name, &method, &profile, &profileSize) && profile)
    extras.metadata.icc.assign(profile, profile + profileSize);
  png_uint_32 exifSize = 0;
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(png, info, &exifSize, &exif) && exif) extras.metadata.exif = ExifBlock(exif, exifSize);
  png_textp text = nullptr;
  const int n = png_get_text(png, info, &text, nullptr);
  for (int i = 0; i < n; ++i)
    if (std::strcmp(text[i].key, kXmpKey) == 0 && text[i].compression >= PNG_ITXT_COMPRESSION_NONE) {
      extras.metadata.xmp.assign(text[i].text, text[i].itxt_length);
      break;
    }
  extras.orientation = ExifOrientation(extras.metadata.exif);
}
// What libpng may allocate for any one chunk it keeps, and how many it keeps.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;
constexpr png_uint_32 kMaxKeptChunks = 64;

// Returns false when libpng gave up; `out` is then left for the caller to drop.
bool DecodePng(png_structp png, png_infop info, PixmapPtr& out, DecodedExtras& extras) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kMaxPixmapSide, kMaxPixmapSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, kMaxKeptChunks);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, int(sizeof kSkippedChunks / 5));
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!PixmapSizeAllowed(w, h)) {
    RefuseDecode(kPictureTooLarge);
    return false;
  }
  ReadMetadata(png, info, extras);
  bool alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) ||
               png_get_valid(png, info, PNG_INFO_tRNS);
  SetArgbTransforms(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 4) return false;
  out = NewPixmap(int(w), int(h), alpha ? kARGB32 : kRGB24);
  if (!out) return false;
  int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < h; ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(&out->at(0, int(y))), nullptr);
  return true;
}

}  // namespace

PixmapPtr DecodePngPixmap(const uint8_t* data, size_t size, DecodedExtras& extras) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return nullptr;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  if (!png) return nullptr;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  MemoryReader reader{data, size, 0};
  png_set_read_fn(png, &reader, ReadFromMemory);
  PixmapPtr out;
  bool ok = DecodePng(png, info, out, extras);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok ? out : nullptr;
}

namespace {

// Writing: rows are filtered as libpng's adaptive filtering does (per row the filter with the
// smallest sum of absolute differences) and deflated by ISA-L in bands of rows on all hardware
// threads. Each band is a deflate segment that ends byte-aligned (a sync flush), so the bands
// joined in order are one zlib stream; only the dictionary restarts at each band. A 12-megapixel
// result is written about ten times as fast as zlib at level 5 does, in a file a tenth larger.

constexpr size_t kBandBytes = size_t(1) << 20;  // raw bytes of one band, about

void PutBe32(uint8_t* o, uint32_t v) {
  o[0] = uint8_t(v >> 24);
  o[1] = uint8_t(v >> 16);
  o[2] = uint8_t(v >> 8);
  o[3] = uint8_t(v);
}

// One pixmap row as PNG bytes: R, G, B and, with alpha, A.
void RowBytes(const Pixmap& p, int y, bool alpha, uint8_t* o) {
  const uint32_t* row = p.px.data() + size_t(y) * size_t(p.w);
  if (alpha) {
    for (int x = 0; x < p.w; ++x, o += 4) {
      const uint32_t v = row[x];
      o[0] = uint8_t(v >> 16);
      o[1] = uint8_t(v >> 8);
      o[2] = uint8_t(v);
      o[3] = uint8_t(v >> 24);
    }
  } else {
    for (int x = 0; x < p.w; ++x, o += 3) {
      const uint32_t v = row[x];
      o[0] = uint8_t(v >> 16);
      o[1] = uint8_t(v >> 8);
      o[2] = uint8_t(v);
    }
  }
}

// The five PNG filters of row r over the row above, u (all zero for the first row); the loops
// read only unfiltered bytes, so the compiler vectorises them.
void FilterSub(const uint8_t* r, const uint8_t*, uint8_t* o, size_t n, size_t bpp) {
  for (size_t i = 0; i < bpp; ++i) o[i] = r[i];
  for (size_t i = bpp; i < n; ++i) o[i] = uint8_t(r[i] - r[i - bpp]);
}
void FilterUp(const uint8_t* r, const uint8_t* u, uint8_t* o, size_t n, size_t) {
  for (size_t i = 0; i < n; ++i) o[i] = uint8_t(r[i] - u[i]);
}
void FilterAverage(const uint8_t* r, const uint8_t* u, uint8_t* o, size_t n, size_t bpp) {
  for (size_t i = 0; i < bpp; ++i) o[i] = uint8_t(r[i] - (u[i] >> 1));
  for (size_t i = bpp; i < n; ++i) o[i] = uint8_t(r[i] - ((r[i - bpp] + u[i]) >> 1));
}
void FilterPaeth(const uint8_t* r, const uint8_t* u, uint8_t* o, size_t n, size_t bpp) {
  for (size_t i = 0; i < bpp; ++i) o[i] = uint8_t(r[i] - u[i]);
  for (size_t i = bpp; i < n; ++i) {
    const int16_t a = r[i - bpp], b = u[i], c = u[i - bpp];
    int16_t pa = int16_t(b - c), pb = int16_t(a - c), pc = int16_t(pa + pb);
    pa = pa < 0 ? int16_t(-pa) : pa;
    pb = pb < 0 ? int16_t(-pb) : pb;
    pc = pc < 0 ? int16_t(-pc) : pc;
    const int16_t pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    o[i] = uint8_t(r[i] - pred);
  }
}

// The sum of the filtered bytes taken as signed values, libpng's measure of a filter's cost.
uint32_t FilterCost(const uint8_t* o, size_t n) {
  uint32_t sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const int8_t v = int8_t(o[i]);
    sum += uint32_t(v < 0 ? -v : v);
  }
  return sum;
}

struct PngLayout {
  const Pixmap* p;
  bool alpha;
  size_t bpp, rowBytes;
  int bandRows, bands;
  int level;  // ISA-L's 0..3
};

// One band's IDAT chunk (length, type, zlib data, CRC) and its Adler-32 over the filtered rows.
struct Band {
  std::vector<uint8_t> chunk;
  uint32_t adler = 1;
  size_t rawSize = 0;
  bool ok = false;
};

// Scratch space of one worker, kept from band to band.
struct BandWorker {
  std::vector<uint8_t> above, row, filtered[5], raw, levelBuf;

  void Run(const PngLayout& L, int band, Band& out) {
    const int y0 = band * L.bandRows, y1 = std::min(L.p->h, y0 + L.bandRows);
    const size_t n = L.rowBytes;
    above.assign(n, 0);
    row.resize(n);
    for (auto& f : filtered) f.resize(n);
    raw.resize((n + 1) * size_t(y1 - y0));
    if (y0 > 0) RowBytes(*L.p, y0 - 1, L.alpha, above.data());
    uint8_t* o = raw.data();
    for (int y = y0; y < y1; ++y, o += n + 1) {
      RowBytes(*L.p, y, L.alpha, row.data());
      std::memcpy(filtered[0].data(), row.data(), n);
      FilterSub(row.data(), above.data(), filtered[1].data(), n, L.bpp);
      FilterUp(row.data(), above.data(), filtered[2].data(), n, L.bpp);
      FilterAverage(row.data(), above.data(), filtered[3].data(), n, L.bpp);
      FilterPaeth(row.data(), above.data(), filtered[4].data(), n, L.bpp);
      int best = 0;
      uint32_t bestCost = FilterCost(filtered[0].data(), n);
      for (int f = 1; f < 5; ++f)
        if (const uint32_t c = FilterCost(filtered[f].data(), n); c < bestCost) bestCost = c, best = f;
      o[0] = uint8_t(best);
      std::memcpy(o + 1, filtered[best].data(), n);
      std::swap(above, row);
    }
    out.rawSize = raw.size();
    out.adler = isal_adler32(1, raw.data(), raw.size());
    const bool first = band == 0, last = band == L.bands - 1;

    static constexpr uint32_t kLevelBuf[] = {ISAL_DEF_LVL0_DEFAULT, ISAL_DEF_LVL1_DEFAULT,
                                             ISAL_DEF_LVL2_DEFAULT, ISAL_DEF_LVL3_DEFAULT};
    levelBuf.resize(kLevelBuf[L.level]);
    isal_zstream z;
    isal_deflate_init(&z);
    z.level = uint32_t(L.level);
    z.level_buf = levelBuf.empty() ? nullptr : levelBuf.data();
    z.level_buf_size = uint32_t(levelBuf.size());
    z.end_of_stream = last;
    z.flush = last ? NO_FLUSH : SYNC_FLUSH;
    z.next_in = raw.data();
    z.avail_in = uint32_t(raw.size());
    // Chunk length and type, the zlib header before the first band, the CRC after the data.
    const size_t head = 8 + (first ? 2 : 0);
    std::vector<uint8_t>& c = out.chunk;
    c.resize(head + raw.size() + raw.size() / 8 + 1024);
    z.next_out = c.data() + head;
    z.avail_out = uint32_t(c.size() - head - 4);
    for (;;) {
      if (isal_deflate(&z) != COMP_OK) return;
      if (z.avail_in == 0 && z.avail_out > 0 && (!last || z.internal_state.state == ZSTATE_END)) break;
      const size_t used = size_t(z.next_out - c.data());
      c.resize(c.size() * 2);
      z.next_out = c.data() + used;
      z.avail_out = uint32_t(c.size() - used - 4);
    }
    const size_t dataEnd = size_t(z.next_out - c.data());
    c.resize(dataEnd + 4);
    PutBe32(c.data(), uint32_t(dataEnd - 8));
    std::memcpy(c.data() + 4, "IDAT", 4);
    if (first) {
      c[8] = 0x78;  // deflate with a 32 KB window
      c[9] = 0x01;  // fastest; makes the header a multiple of 31
    }
    PutBe32(c.data() + dataEnd, crc32_gzip_refl(0, c.data() + 4, dataEnd - 4));
    out.ok = true;
  }
};

void MakeChunk(std::vector<uint8_t>& c, const char* type, const uint8_t* data, size_t n) {
  c.resize(12 + n);
  PutBe32(c.data(), uint32_t(n));
  std::memcpy(c.data() + 4, type, 4);
  if (n) std::memcpy(c.data() + 8, data, n);
  PutBe32(c.data() + 8 + n, crc32_gzip_refl(0, c.data() + 4, n + 4));
}

// The chunks of the metadata a result keeps: the profile (zlib-compressed, as iCCP must be),
// EXIF and XMP.
std::vector<std::vector<uint8_t>> MetadataChunks(const PictureMetadata& metadata, int w, int h) {
  std::vector<std::vector<uint8_t>> chunks;
  std::vector<uint8_t> c;
  if (!metadata.icc.empty()) {
    uLongf size = compressBound(uLong(metadata.icc.size()));
    std::vector<uint8_t> body{'I', 'C', 'C', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e', 0, 0};
    const size_t head = body.size();
    body.resize(head + size);
    if (compress2(body.data() + head, &size, metadata.icc.data(), uLong(metadata.icc.size()), 6) == Z_OK) {
      MakeChunk(c, "iCCP", body.data(), head + size);
      chunks.push_back(c);
    }
  }
  if (const std::vector<uint8_t> exif = ExifForSaving(metadata.exif, w, h); !exif.empty()) {
    MakeChunk(c, "eXIf", exif.data(), exif.size());
    chunks.push_back(c);
  }
  if (!metadata.xmp.empty()) {
    // Uncompressed iTXt: keyword, flag, method, empty language and translated keyword.
    std::string body = std::string(kXmpKey, sizeof kXmpKey) + std::string("\0\0\0\0", 4) + XmpForSaving(metadata.xmp);
    MakeChunk(c, "iTXt", reinterpret_cast<const uint8_t*>(body.data()), body.size());
    chunks.push_back(c);
  }
  return chunks;
}

// Workers deflate the bands in any order; the calling thread writes them in order as they come.
bool WritePng(FILE* f, const Pixmap& p, int level, const std::string& recipe, const PictureMetadata* metadata) {
  PngLayout L{};
  L.p = &p;
  // A fully opaque picture is written without its alpha channel: the same pixels, a quarter less
  // to compress.
  L.alpha = p.format == kARGB32 &&
            !std::all_of(p.px.begin(), p.px.end(), [](uint32_t v) { return v >> 24 == 255; });
  L.bpp = L.alpha ? 4 : 3;
  L.rowBytes = size_t(p.w) * L.bpp;
  L.bandRows = int(std::max<size_t>(1, kBandBytes / L.rowBytes));
  L.bands = (p.h + L.bandRows - 1) / L.bandRows;
  L.level = std::clamp(level, 0, 9) / 3;  // zlib's 1..2, 3..5, 6..8 and 9 as ISA-L's 0..3

  auto put = [&](const void* data, size_t n) { return fwrite(data, 1, n, f) == n; };
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t ihdr[13];
  PutBe32(ihdr, uint32_t(p.w));
  PutBe32(ihdr + 4, uint32_t(p.h));
  ihdr[8] = 8;                     // bits per channel
  ihdr[9] = L.alpha ? 6 : 2;       // RGBA or RGB
  ihdr[10] = ihdr[11] = ihdr[12] = 0;  // deflate, adaptive filters, not interlaced
  std::vector<uint8_t> chunk;
  MakeChunk(chunk, "IHDR", ihdr, sizeof ihdr);
  bool ok = put(kSignature, 8) && put(chunk.data(), chunk.size());
  if (metadata)
    for (const std::vector<uint8_t>& c : MetadataChunks(*metadata, p.w, p.h)) ok = ok && put(c.data(), c.size());
  if (ok && !recipe.empty()) {
    // Latin-1 tEXt where the text allows it (most readers show it), else uncompressed UTF-8 iTXt
    // (flag, method, empty language and translated keyword).
    const bool ascii = std::all_of(recipe.begin(), recipe.end(), [](char c) { return c > 0; });
    std::string body = std::string(kRecipeKey) + '\0';
    if (!ascii) body += std::string("\0\0\0\0", 4);
    body += recipe;
    MakeChunk(chunk, ascii ? "tEXt" : "iTXt", reinterpret_cast<const uint8_t*>(body.data()), body.size());
    ok = put(chunk.data(), chunk.size());
  }

  std::vector<Band> bands(size_t(L.bands));
  std::vector<char> ready(size_t(L.bands), 0);
  std::mutex m;
  std::condition_variable done;
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  auto work = [&] {
    BandWorker worker;
    for (int b; !stop && (b = next.fetch_add(1)) < L.bands;) {
      Band result;
      worker.Run(L, b, result);
      {
        std::lock_guard<std::mutex> lock(m);
        bands[size_t(b)] = std::move(result);
        ready[size_t(b)] = 1;
      }
      done.notify_one();
    }
  };
  const unsigned hw = std::thread::hardware_concurrency();
  const int workers = std::clamp(int(hw), 1, std::min(L.bands, 8));
  std::vector<std::thread> pool;
  for (int i = 0; i < workers; ++i) pool.emplace_back(work);

  uint32_t adler = 1;
  for (int b = 0; b < L.bands && ok; ++b) {
    Band band;
    {
      std::unique_lock<std::mutex> lock(m);
      done.wait(lock, [&] { return ready[size_t(b)] != 0; });
      band = std::move(bands[size_t(b)]);
    }
    ok = band.ok && put(band.chunk.data(), band.chunk.size());
    adler = b == 0 ? band.adler : uint32_t(adler32_combine(adler, band.adler, z_off_t(band.rawSize)));
  }
  stop = true;
  for (auto& t : pool) t.join();
  if (!ok) return false;
  uint8_t adlerBytes[4];
  PutBe32(adlerBytes, adler);
  MakeChunk(chunk, "IDAT", adlerBytes, 4);
  ok = put(chunk.data(), chunk.size());
  MakeChunk(chunk, "IEND", nullptr, 0);
  return ok && put(chunk.data(), chunk.size());
}

}  // namespace

bool SavePixmapAsPNG(const PixmapPtr& p, const std::string& path, int level, const std::string& recipe,
                     const PictureMetadata* metadata) {
  if (!SavablePixmap(p)) return false;
  ReplacingFile file(path);
  if (!file.file()) return false;
  errno = 0;
  const bool ok = WritePng(file.file(), *p, level, recipe, metadata);
  if (!ok) SetFileErrorFromErrno(errno ? errno : EIO);
  return file.Commit(ok);
}
