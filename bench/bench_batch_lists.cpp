// lumora-batch starting on a long list: 10,000 paths read with --files-from, every output planned
// and checked for clashes, then the one picture of --shard 10000/10000 filtered and written.
// Target: under 1 s. From the shell: `find DIR -name '*.png' | lumora-batch mirror-axis
// --files-from - --shard 10000/10000 -o OUT` under `time`.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "codec/picture_files.h"
#include "platform/platform.h"
#include "tools/batch_cli.h"

namespace {
namespace fs = std::filesystem;

// A folder of 10,000 names, all links to one small picture, and the list of them.
struct ListFolder {
  fs::path dir = fs::temp_directory_path() / ("lumora_bench_list_" + std::to_string(getpid()));
  std::string list = (dir / "list.txt").string();
  ListFolder() {
    fs::remove_all(dir);
    fs::create_directories(dir / "pics");
    PixmapPtr p = NewPixmap(64, 48, kRGB24);
    ClearPixels(p, 0xFF336699);
    SavePixmapAsPNG(p, (dir / "picture.png").string(), 5);
    std::ofstream out(list);
    for (int i = 0; i < 10000; ++i) {
      const fs::path link = dir / "pics" / (std::to_string(i) + ".png");
      fs::create_symlink(dir / "picture.png", link);
      out << link.string() << "\n";
    }
  }
  ~ListFolder() { fs::remove_all(dir); }
};

void BM_BatchStartOnTenThousandPaths(benchmark::State& state) {
  static ListFolder folder;
  const std::string out = (folder.dir / "out").string();
  for (auto _ : state) {
    std::ostringstream o, e;
    const int status = RunBatch({"mirror-axis", "--files-from", folder.list, "--shard", "10000/10000", "-o", out}, o, e);
    if (status != 0) state.SkipWithError(e.str().c_str());
  }
}
BENCHMARK(BM_BatchStartOnTenThousandPaths)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
