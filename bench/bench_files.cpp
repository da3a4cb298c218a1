// Pictures on the disk at 4000x3000: JPEG decode (baseline and progressive), PNG save (against libpng at level 5, as
// pictures were written before), JPEG save at quality 75, and the refusal of a progressive JPEG
// whose last scan is repeated 1000 times (target: refused within 2 s). PNG save target: 0.3 s
// with files at most 15% larger than libpng's; `convert IN.jpg OUT.png` is the peer to compare.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "codec/picture_files.h"
#include "platform/platform.h"
#include "tests/unit/hostile_files.h"

namespace {
namespace fs = std::filesystem;

std::string TempPath(const std::string& name) {
  return (fs::temp_directory_path() / ("lumora_bench_" + std::to_string(getpid()) + "_" + name)).string();
}

// A photo-like 4000x3000 picture as a JPEG at quality 90 on the disk, and its decoded pixels:
// what a filter result looks like to the encoders.
struct Photo {
  std::string jpeg = TempPath("photo.jpg");
  PixmapPtr pixels;
  Photo() {
    PixmapPtr p = NewPixmap(4000, 3000, kARGB32);
    uint32_t seed = 1;
    for (int y = 0; y < 3000; ++y)
      for (int x = 0; x < 4000; ++x) {
        seed = seed * 1103515245u + 12345u;
        const int noise = int(seed >> 29) - 4;
        auto ch = [&](double v) { return uint32_t(std::clamp(int(v) + noise, 0, 255)); };
        const double r = 128 + 100 * std::sin(x * 0.0031) * std::cos(y * 0.0047);
        const double g = 128 + 90 * std::sin((x - y) * 0.0023 + std::sin(y * 0.01));
        const double b = 90 + 60 * std::cos(std::hypot(x - 2500.0, y - 1200.0) * 0.01);
        p->at(x, y) = 0xFF000000u | ch(r) << 16 | ch(g) << 8 | ch(b);
      }
    SavePixmapAsJPEG(p, jpeg, 90);
    pixels = LoadPixmapFromFile(jpeg);
  }
  ~Photo() { fs::remove(jpeg); }
};

const Photo& ThePhoto() {
  static const Photo photo;
  return photo;
}

void BM_DecodeJpeg4000x3000(benchmark::State& state) {
  const std::string path = ThePhoto().jpeg;
  for (auto _ : state)
    if (!LoadPixmapFromFile(path)) state.SkipWithError(LastFileError().c_str());
}
BENCHMARK(BM_DecodeJpeg4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Progressive, with libjpeg's standard script: refused by no bound on the work of its scans.
void BM_DecodeProgressiveJpeg4000x3000(benchmark::State& state) {
  static const hostile::Bytes file = hostile::Jpeg(4000, 3000, true);
  for (auto _ : state)
    if (!LoadPixmapFromMemory(file.data(), file.size())) state.SkipWithError(LastFileError().c_str());
}
BENCHMARK(BM_DecodeProgressiveJpeg4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SavePng4000x3000(benchmark::State& state) {
  const std::string path = TempPath("out.png");
  const PixmapPtr& p = ThePhoto().pixels;  // made before the timing
  for (auto _ : state) SavePixmapAsPNG(p, path, 5);
  state.counters["bytes"] = double(fs::file_size(path));
  fs::remove(path);
}
BENCHMARK(BM_SavePng4000x3000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The writer pictures had before: libpng, zlib level 5, adaptive filters, one thread.
void BM_SavePngLibpngLevel5(benchmark::State& state) {
  const PixmapPtr& p = ThePhoto().pixels;
  const std::string path = TempPath("libpng.png");
  std::vector<uint8_t> row(size_t(p->w) * 3);
  for (auto _ : state) {
    FILE* f = fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(p->w), png_uint_32(p->h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 5);
    png_write_info(png, info);
    for (int y = 0; y < p->h; ++y) {
      for (int x = 0; x < p->w; ++x) {
        const uint32_t v = p->at(x, y);
        row[size_t(x) * 3] = uint8_t(v >> 16);
        row[size_t(x) * 3 + 1] = uint8_t(v >> 8);
        row[size_t(x) * 3 + 2] = uint8_t(v);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(f);
  }
  state.counters["bytes"] = double(fs::file_size(path));
  fs::remove(path);
}
BENCHMARK(BM_SavePngLibpngLevel5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_SaveJpeg4000x3000(benchmark::State& state) {
  const std::string path = TempPath("out.jpg");
  const PixmapPtr& p = ThePhoto().pixels;  // made before the timing
  for (auto _ : state) SavePixmapAsJPEG(p, path, 75);
  state.counters["bytes"] = double(fs::file_size(path));
  fs::remove(path);
}
BENCHMARK(BM_SaveJpeg4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefuseJpegWith1000RepeatedScans(benchmark::State& state) {
  static const hostile::Bytes file =
      hostile::RepeatLastScan(hostile::Jpeg(4000, 3000, true, false, false), 1000);
  for (auto _ : state)
    if (LoadPixmapFromMemory(file.data(), file.size())) state.SkipWithError("decoded instead of refused");
  state.counters["bytes"] = double(file.size());
}
BENCHMARK(BM_RefuseJpegWith1000RepeatedScans)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
