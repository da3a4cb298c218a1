// Pictures made to hurt a loader, built in code so that no test depends on a downloaded sample.
// Shared by the loader tests and the benchmarks.
#pragma once

#include <stdio.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "codec/picture_files.h"
#include "platform/platform.h"

namespace hostile {

using Bytes = std::vector<uint8_t>;

// Busy colour content (a hash of the position over a gradient), so that every scan of a JPEG
// holds data.
inline uint8_t Busy(int x, int y, int c) {
  uint32_t v = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(c) * 83492791u;
  v ^= v >> 13;
  return uint8_t((v & 63) + (x + y * 2 + c * 50) % 192);
}

// A JPEG of w x h busy pixels (smooth ones unless busy); progressive with libjpeg's standard
// script (ten scans), colour at half resolution unless fullColour.
inline Bytes Jpeg(int w, int h, bool progressive, bool fullColour = false, bool busy = true) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  if (fullColour) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(w) * 3);
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) {
        const int y = int(c.next_scanline);
        row[size_t(x) * 3 + size_t(k)] = busy ? Busy(x, y, k) : uint8_t((x / 16 + y / 12 + k * 60) & 255);
      }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes out(buffer, buffer + size);
  free(buffer);
  return out;
}

// The JPEG with its last scan (marker, header and data up to the end marker) repeated `times`
// more times: valid markers all through, and each copy one more pass over the picture.
inline Bytes RepeatLastScan(const Bytes& jpeg, int times) {
  size_t sos = 0;
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) sos = i;  // stuffed data never holds FF DA
  const size_t eoi = jpeg.size() - 2;
  Bytes out(jpeg.begin(), jpeg.begin() + long(eoi));
  for (int k = 0; k < times; ++k) out.insert(out.end(), jpeg.begin() + long(sos), jpeg.begin() + long(eoi));
  out.insert(out.end(), jpeg.begin() + long(eoi), jpeg.end());
  return out;
}

// The JPEG with its frame header claiming w x h; the data stays that of the real, smaller picture.
inline Bytes ClaimSize(Bytes jpeg, int w, int h) {
  for (size_t i = 0; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = uint8_t(h >> 8);
      jpeg[i + 6] = uint8_t(h);
      jpeg[i + 7] = uint8_t(w >> 8);
      jpeg[i + 8] = uint8_t(w);
      break;
    }
  return jpeg;
}

// 44 bytes: the signature, the header of a 1x1 RGB picture and the start of a chunk of `type`
// that claims `length` bytes (2 GB, say) but ends after three.
inline Bytes PngWithHugeChunk(const char* type, uint32_t length) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto be32 = [&](uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
  };
  const uint8_t ihdr[17] = {'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0};
  be32(13);
  out.insert(out.end(), ihdr, ihdr + 17);
  uint32_t crc = 0xFFFFFFFFu;  // CRC-32 of type and data, as PNG has it
  for (uint8_t b : ihdr) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  be32(~crc);
  be32(length);
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), {'a', 'b', 'c'});
  return out;
}

// A PNG chunk: length, type, data, CRC.
inline Bytes PngChunk(const char* type, const std::string& data) {
  Bytes c;
  for (int s = 24; s >= 0; s -= 8) c.push_back(uint8_t(data.size() >> s));
  c.insert(c.end(), type, type + 4);
  c.insert(c.end(), data.begin(), data.end());
  const uLong crc = crc32(0, c.data() + 4, uInt(c.size() - 4));
  for (int s = 24; s >= 0; s -= 8) c.push_back(uint8_t(crc >> s));
  return c;
}

// A compressed text chunk (zTXt) named `key`: a few kilobytes of file for megabytes of text.
inline Bytes ZText(const std::string& key, const std::string& text) {
  uLongf size = compressBound(uLong(text.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            uLong(text.size()), 9);
  packed.resize(size);
  return PngChunk("zTXt", key + '\0' + '\0' + packed);
}

// The PNG file with `chunks` right after its header chunk, before the picture data.
inline Bytes WithChunks(Bytes png, const std::vector<Bytes>& chunks) {
  auto at = png.begin() + 33;  // signature and IHDR
  for (auto c = chunks.rbegin(); c != chunks.rend(); ++c) at = png.insert(at, c->begin(), c->end());
  return png;
}

// A BMP with a 40-byte header, the given palette (0xRRGGBB) and run-length compressed pixels
// (compression 1: RLE8 with bpp 8; 2: RLE4 with bpp 4).
inline Bytes RleBmp(int w, int h, int bpp, uint32_t compression, const std::vector<uint32_t>& palette,
                    const Bytes& data) {
  Bytes out;
  auto le = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  const uint32_t offset = 14 + 40 + 4 * uint32_t(palette.size());
  out.push_back('B');
  out.push_back('M');
  le(offset + uint32_t(data.size()), 4);
  le(0, 4);
  le(offset, 4);
  le(40, 4);
  le(uint32_t(w), 4);
  le(uint32_t(h), 4);
  le(1, 2);
  le(uint32_t(bpp), 2);
  le(compression, 4);
  le(uint32_t(data.size()), 4);
  le(2835, 4);
  le(2835, 4);
  le(uint32_t(palette.size()), 4);
  le(0, 4);
  for (uint32_t c : palette) le(c & 0xFFFFFF, 4);  // stored B, G, R, 0
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Loads `data` in a child process: true when the loader refused it. `extraKb`: the child's peak
// memory over that of a child that loads nothing.
// Runs `work` in a child process: whether it returned true, and the peak memory it took beyond
// what a child that does nothing takes.
inline bool TrueInChild(const std::function<bool()>& work, long& extraKb) {
  const auto peakKb = [](const std::function<bool()>& w, bool* ok) {
    const pid_t pid = fork();
    if (pid == 0) _exit(w() ? 0 : 1);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return long(usage.ru_maxrss);
  };
  bool unused = false, ok = false;
  const long baseKb = peakKb([] { return true; }, &unused);
  extraKb = peakKb(work, &ok) - baseKb;
  return ok;
}

inline bool RefusedInChild(const Bytes& data, long& extraKb) {
  return TrueInChild([&] { return !LoadPixmapFromMemory(data.data(), data.size()); }, extraKb);
}

}  // namespace hostile
