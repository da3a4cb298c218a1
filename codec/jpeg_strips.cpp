#include "codec/jpeg_strips.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "codec/jpeg_common.h"
#include "platform/parallel.h"

extern "C" {
#include <jpegint.h>
// libjpeg's own, exported for its encoders but declared in a header it does not install.
void jpeg_gen_optimal_table(j_compress_ptr cinfo, JHUFF_TBL* htbl, long freq[]);
}

using namespace jpeg_common;

namespace {

// Symbol counts per Huffman table, as libjpeg's gathering pass makes them (jchuff.c).
struct SymbolCounts {
  long dc[NUM_HUFF_TBLS][257] = {};
  long ac[NUM_HUFF_TBLS][257] = {};
};

// Bits of the magnitude of v, the JPEG size category.
int SizeOf(int v) { return v == 0 ? 0 : 32 - __builtin_clz(unsigned(v < 0 ? -v : v)); }

// Which coefficients of a block are not zero, bit k for zigzag position k. The comparisons run
// in natural order, eight at a time; a table per byte of that mask moves the bits to their
// zigzag positions.
uint64_t NonzeroInZigzag(const JCOEF* block) {
  static const auto table = [] {
    std::array<std::array<uint64_t, 256>, 8> t{};
    uint64_t zigzagOf[DCTSIZE2];
    for (int k = 0; k < DCTSIZE2; ++k) zigzagOf[jpeg_natural_order[k]] = uint64_t(1) << k;
    for (int byte = 0; byte < 8; ++byte)
      for (int bits = 0; bits < 256; ++bits)
        for (int i = 0; i < 8; ++i)
          if (bits >> i & 1) t[size_t(byte)][size_t(bits)] |= zigzagOf[byte * 8 + i];
    return t;
  }();
  uint64_t natural = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < DCTSIZE2; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i + 8));
    const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
    natural |= uint64_t(uint16_t(~_mm_movemask_epi8(zeros))) << i;
  }
#else
  for (int i = 0; i < DCTSIZE2; ++i) natural |= uint64_t(block[i] != 0) << i;
#endif
  uint64_t zigzag = 0;
  for (size_t byte = 0; byte < 8; ++byte) zigzag |= table[byte][natural >> (8 * byte) & 0xFF];
  return zigzag;
}

// The AC symbols of one block in zigzag order: a run of zeros with the size of the coefficient
// that ends it (runs longer than 15 as 0xF0 symbols), and an end-of-block after a zero tail.
void CountAc(const JCOEF* block, long* ac) {
  uint64_t nonzero = NonzeroInZigzag(block) & ~uint64_t(1);  // the DC apart
  int last = 0;
  for (; nonzero != 0; nonzero &= nonzero - 1) {
    const int k = __builtin_ctzll(nonzero);
    int run = k - last - 1;
    for (; run > 15; run -= 16) ++ac[0xF0];
    ++ac[(run << 4) + SizeOf(block[jpeg_natural_order[k]])];
    last = k;
  }
  if (last < DCTSIZE2 - 1) ++ac[0];
}

// What a strip's compressor hands on instead of coding: its blocks, stored in the picture's
// arrays from the strip's first block row on, and their symbol counts. Each block's DC is coded
// as the difference to the one before in the same component; the strip counts its first block's
// from 0, and the picture's count takes the previous strip's last DC instead.
struct Strip {
  JBLOCKARRAY blocks[MAX_COMPONENTS] = {};
  JDIMENSION firstRow[MAX_COMPONENTS] = {};
  long mcus = 0;
  SymbolCounts counts;
  int firstDc[MAX_COMPONENTS] = {}, lastDc[MAX_COMPONENTS] = {};
};

// The entropy coder's place in a strip's compressor. Blocks past the component's edge (the
// coefficient controller's dummy blocks, which the picture's coder makes again) are counted, as
// libjpeg counts them, but not kept.
boolean KeepMcu(j_compress_ptr cinfo, JBLOCKROW* mcu) {
  Strip& strip = *static_cast<Strip*>(cinfo->client_data);
  const auto mcuRow = JDIMENSION(strip.mcus / cinfo->MCUs_per_row);
  const auto mcuCol = JDIMENSION(strip.mcus % cinfo->MCUs_per_row);
  const bool first = strip.mcus++ == 0;
  int b = 0;
  for (int ci = 0; ci < cinfo->comps_in_scan; ++ci) {
    const jpeg_component_info& comp = *cinfo->cur_comp_info[ci];
    for (int yi = 0; yi < comp.MCU_height; ++yi)
      for (int xi = 0; xi < comp.MCU_width; ++xi, ++b) {
        const JCOEF* block = mcu[b][0];
        if (first && yi == 0 && xi == 0) strip.firstDc[ci] = block[0];
        ++strip.counts.dc[comp.dc_tbl_no][SizeOf(block[0] - strip.lastDc[ci])];
        strip.lastDc[ci] = block[0];
        CountAc(block, strip.counts.ac[comp.ac_tbl_no]);
        const JDIMENSION row = mcuRow * JDIMENSION(comp.MCU_height) + JDIMENSION(yi);
        const JDIMENSION col = mcuCol * JDIMENSION(comp.MCU_width) + JDIMENSION(xi);
        if (row < comp.height_in_blocks && col < comp.width_in_blocks)
          std::memcpy(strip.blocks[comp.component_index][strip.firstRow[comp.component_index] + row][col], block,
                      sizeof(JBLOCK));
      }
  }
  return TRUE;
}

void IgnorePass(j_compress_ptr) {}

// The largest sampling factors, which libjpeg itself works out only when it starts.
int MaxSampling(const jpeg_compress_struct& cinfo, int jpeg_component_info::*factor) {
  int most = 1;
  for (int c = 0; c < cinfo.num_components; ++c) most = std::max(most, cinfo.comp_info[c].*factor);
  return most;
}

// A strip's compressor writes its headers here and nowhere else.
struct Sink {
  jpeg_destination_mgr mgr;
  JOCTET bytes[4096];
};

void SinkStart(j_compress_ptr cinfo) {
  Sink& sink = *reinterpret_cast<Sink*>(cinfo->dest);
  sink.mgr.next_output_byte = sink.bytes;
  sink.mgr.free_in_buffer = sizeof sink.bytes;
}
boolean SinkFull(j_compress_ptr cinfo) {
  SinkStart(cinfo);
  return TRUE;
}

// Rows through a compressor of the strip's own, `rows` rows of w words from px. Runs under its
// own setjmp.
bool CompressStrip(jpeg_compress_struct& cinfo, ErrorManager& err, Sink& sink, Strip& strip, int w, int rows,
                   int quality, const uint32_t* px) {
  if (setjmp(err.jump)) return false;
  jpeg_create_compress(&cinfo);
  sink.mgr.init_destination = SinkStart;
  sink.mgr.empty_output_buffer = SinkFull;
  sink.mgr.term_destination = IgnorePass;
  cinfo.dest = &sink.mgr;
  SetEncoderDefaults(cinfo, w, rows, quality);
  cinfo.client_data = &strip;
  jpeg_start_compress(&cinfo, TRUE);
  cinfo.entropy->encode_mcu = KeepMcu;
  cinfo.entropy->finish_pass = IgnorePass;
  constexpr int kBatch = 16;
  JSAMPROW batch[kBatch];
  while (cinfo.next_scanline < cinfo.image_height) {
    const int n = std::min(kBatch, int(cinfo.image_height - cinfo.next_scanline));
    for (int i = 0; i < n; ++i)
      batch[i] = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(px + size_t(cinfo.next_scanline + JDIMENSION(i)) * size_t(w)));
    jpeg_write_scanlines(&cinfo, batch, JDIMENSION(n));
  }
  jpeg_finish_compress(&cinfo);
  return true;
}

bool EncodeStrip(Strip& strip, int w, int rows, int quality, const uint32_t* px) {
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  InstallErrors(err);
  cinfo.err = &err.mgr;
  Sink sink{};
  const bool ok = CompressStrip(cinfo, err, sink, strip, w, rows, quality, px);
  jpeg_destroy_compress(&cinfo);
  return ok;
}

// The picture's compressor with its settings and block arrays, every row of them accessible at
// once so that the strips can fill them side by side. Runs under its own setjmp.
bool PrepareBlocks(jpeg_compress_struct& cinfo, ErrorManager& err, int w, int h, int quality,
                   jvirt_barray_ptr* arrays, JBLOCKARRAY* blocks) {
  if (setjmp(err.jump)) return false;
  jpeg_create_compress(&cinfo);
  SetEncoderDefaults(cinfo, w, h, quality);
  const int maxH = MaxSampling(cinfo, &jpeg_component_info::h_samp_factor);
  const int maxV = MaxSampling(cinfo, &jpeg_component_info::v_samp_factor);
  // The component sizes libjpeg works out when it starts, with the arrays padded to whole MCUs.
  auto blocksOf = [](long pixels, int samp, int maxSamp) {
    const long blocks = (pixels * samp + maxSamp * DCTSIZE - 1) / (maxSamp * DCTSIZE);
    return JDIMENSION((blocks + samp - 1) / samp * samp);
  };
  JDIMENSION heights[MAX_COMPONENTS];
  for (int c = 0; c < cinfo.num_components; ++c) {
    const jpeg_component_info& comp = cinfo.comp_info[c];
    heights[c] = blocksOf(h, comp.v_samp_factor, maxV);
    arrays[c] = cinfo.mem->request_virt_barray(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, FALSE,
                                               blocksOf(w, comp.h_samp_factor, maxH), heights[c], heights[c]);
  }
  cinfo.mem->realize_virt_arrays(reinterpret_cast<j_common_ptr>(&cinfo));
  for (int c = 0; c < cinfo.num_components; ++c)
    blocks[c] = cinfo.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&cinfo), arrays[c], 0, heights[c], TRUE);
  return true;
}

// The strips' counts as one picture's: the first DC of every strip after the first counted from
// the last DC before it.
SymbolCounts PictureCounts(const std::vector<Strip>& strips, const jpeg_compress_struct& cinfo) {
  SymbolCounts total;
  for (size_t s = 0; s < strips.size(); ++s) {
    for (int t = 0; t < NUM_HUFF_TBLS; ++t)
      for (int i = 0; i < 257; ++i) {
        total.dc[t][i] += strips[s].counts.dc[t][i];
        total.ac[t][i] += strips[s].counts.ac[t][i];
      }
    if (s == 0) continue;
    for (int c = 0; c < cinfo.num_components; ++c) {
      long* dc = total.dc[cinfo.comp_info[c].dc_tbl_no];
      --dc[SizeOf(strips[s].firstDc[c])];
      ++dc[SizeOf(strips[s].firstDc[c] - strips[s - 1].lastDc[c])];
    }
  }
  return total;
}

// The tables libjpeg's own pass would fit to these counts.
void FitTables(jpeg_compress_struct& cinfo, SymbolCounts& counts) {
  bool dcDone[NUM_HUFF_TBLS] = {}, acDone[NUM_HUFF_TBLS] = {};
  for (int c = 0; c < cinfo.num_components; ++c) {
    const int dc = cinfo.comp_info[c].dc_tbl_no, ac = cinfo.comp_info[c].ac_tbl_no;
    if (!dcDone[dc]) jpeg_gen_optimal_table(&cinfo, cinfo.dc_huff_tbl_ptrs[dc], counts.dc[dc]);
    if (!acDone[ac]) jpeg_gen_optimal_table(&cinfo, cinfo.ac_huff_tbl_ptrs[ac], counts.ac[ac]);
    dcDone[dc] = acDone[ac] = true;
  }
}

// The file from the blocks, coded with the fitted tables. Runs under its own setjmp.
bool WritePicture(jpeg_compress_struct& cinfo, ErrorManager& err, FILE* f, jvirt_barray_ptr* arrays,
                  SymbolCounts& counts, const JpegHeader& header) {
  if (setjmp(err.jump)) {
    // A failed fwrite in libjpeg's file output ends here with its errno intact.
    SetFileErrorFromErrno(errno ? errno : EIO);
    return false;
  }
  FitTables(cinfo, counts);
  cinfo.optimize_coding = FALSE;  // fitted already
  jpeg_stdio_dest(&cinfo, f);
  jpeg_write_coefficients(&cinfo, arrays);
  WriteHeader(cinfo, header);
  jpeg_finish_compress(&cinfo);
  return true;
}

}  // namespace

struct JpegStrips::State {
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  jvirt_barray_ptr arrays[MAX_COMPONENTS] = {};
  JBLOCKARRAY blocks[MAX_COMPONENTS] = {};
  std::vector<Strip> strips;
  int w = 0, h = 0, quality = 0, mcuRows = DCTSIZE;
  bool ready = false;
  std::atomic<bool> failed{false};
};

JpegStrips::JpegStrips(int w, int h, int quality) : state_(std::make_unique<State>()) {
  State& st = *state_;
  InstallErrors(st.err);
  st.cinfo.err = &st.err.mgr;
  st.w = w;
  st.h = h;
  st.quality = quality;
  st.ready = PrepareBlocks(st.cinfo, st.err, w, h, quality, st.arrays, st.blocks);
  if (!st.ready) return;
  st.mcuRows = DCTSIZE * MaxSampling(st.cinfo, &jpeg_component_info::v_samp_factor);
  st.strips.resize(size_t(Count()));
}

JpegStrips::~JpegStrips() { jpeg_destroy_compress(&state_->cinfo); }

int JpegStrips::Count() const { return (state_->h + kRows - 1) / kRows; }

bool JpegStrips::Encode(int s, const uint32_t* rows) {
  State& st = *state_;
  if (!st.ready || st.failed) return false;
  Strip& strip = st.strips[size_t(s)];
  const int y0 = s * kRows, y1 = std::min(st.h, y0 + kRows);
  for (int c = 0; c < st.cinfo.num_components; ++c) {
    strip.blocks[c] = st.blocks[c];
    strip.firstRow[c] = JDIMENSION(y0 / st.mcuRows * st.cinfo.comp_info[c].v_samp_factor);
  }
  if (EncodeStrip(strip, st.w, y1 - y0, st.quality, rows)) return true;
  st.failed = true;
  return false;
}

bool JpegStrips::Write(FILE* f, const JpegHeader& header) {
  State& st = *state_;
  if (!st.ready || st.failed) {
    SetFileErrorFromErrno(ENOMEM);
    return false;
  }
  SymbolCounts counts = PictureCounts(st.strips, st.cinfo);
  errno = 0;
  return WritePicture(st.cinfo, st.err, f, st.arrays, counts, header);
}

bool EncodeJpegInStrips(FILE* f, int w, int h, int quality, const JpegHeader& header, int workers,
                        const std::function<const uint32_t*(int y0, int y1)>& rows) {
  JpegStrips strips(w, h, quality);
  ForEachChunk(strips.Count(), 1, workers, [&](int s0, int s1) {
    for (int s = s0; s < s1; ++s)
      strips.Encode(s, rows(s * JpegStrips::kRows, std::min(h, (s + 1) * JpegStrips::kRows)));
  });
  return strips.Write(f, header);
}
