// Pictures filtered as they are decoded (row_stream.h): the decoding thread, the encoders and the
// order of their work. libjpeg's errors longjmp back to the setjmp of the function that called
// it, so no object with a destructor lives in those frames, and every wait lives in the member
// functions of the shared state.
#include "codec/row_stream.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csetjmp>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "codec/jpeg_common.h"
#include "codec/jpeg_strips.h"
#include "codec/pixmap_codec.h"
#include "platform/unfilled_vector.h"
#include "platform/columns_rows.h"
#include "platform/parallel.h"

using namespace jpeg_common;

namespace {

// State that a decoding and an encoding thread share: changed under the lock, waited for with a
// condition that is read under it too.
class Guarded {
 protected:
  template <class F>
  void Set(F&& f) {
    {
      std::lock_guard<std::mutex> lock(m_);
      f();
    }
    cv_.notify_all();
  }
  // Waits until ready() holds, then gives result().
  template <class Ready, class Result>
  auto WaitThen(Ready&& ready, Result&& result) {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, ready);
    return result();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
};

// Bands of decoded rows, one encoder strip each, handed from the decoding thread to the
// encoding workers through a ring of slots. The workers take the bands in order but may finish
// them in any order; a slot is filled again once every band before it is done. Every wait lives
// in these member functions, never in a frame that libjpeg's longjmp unwinds.
class RowPipe : Guarded {
 public:
  static constexpr int kRows = JpegStrips::kRows;
  RowPipe(int w, int h, int slots)
      : w_(w), h_(h), slots_(slots), done_(size_t(Bands()), false) {
    rows_.resize(size_t(slots) * kRows * size_t(w));
  }
  int Bands() const { return (h_ + kRows - 1) / kRows; }
  int RowsOf(int band) const { return std::min(kRows, h_ - band * kRows); }
  // Row i of the band; the rows of a band follow each other.
  uint32_t* Row(int band, int i) {
    return rows_.data() + (size_t(band % slots_) * kRows + size_t(i)) * size_t(w_);
  }
  // The decoder may fill `band` once the band that used its slot is done.
  bool WaitWritable(int band) {
    return WaitThen([&] { return stopped_ || consumed_ > band - slots_; }, [&] { return !stopped_; });
  }
  void Publish(int band) { Set([&] { produced_ = band + 1; }); }
  // False when the decoder gave up, or the encoders stopped, before `band` was complete.
  bool WaitReadable(int band) {
    return WaitThen([&] { return failed_ || stopped_ || produced_ > band; }, [&] { return produced_ > band; });
  }
  void Release(int band) {
    Set([&] {
      done_[size_t(band)] = true;
      while (consumed_ < Bands() && done_[size_t(consumed_)]) ++consumed_;
    });
  }
  void Fail() { Set([&] { failed_ = true; }); }
  bool Failed() {
    return WaitThen([] { return true; }, [&] { return failed_; });
  }
  void Stop() { Set([&] { stopped_ = true; }); }

 private:
  int w_, h_, slots_;
  UnfilledVector<uint32_t> rows_;  // every row is decoded into before it is read
  std::vector<bool> done_;
  int produced_ = 0, consumed_ = 0;  // every band below consumed_ is done
  bool failed_ = false, stopped_ = false;
};

bool StartStream(jpeg_decompress_struct& cinfo, ErrorManager& err, ProgressMonitor& monitor,
                 const uint8_t* data, size_t size, DecodedExtras& extras) {
  if (setjmp(err.jump)) return false;
  if (!StartDecompress(cinfo, monitor, data, size)) return false;
  ReadMetadata(cinfo, extras);
  return true;
}

// The decoding thread: every band into the pipe, then the end of the picture.
bool DecodeBands(jpeg_decompress_struct& cinfo, ErrorManager& err, RowPipe& pipe) {
  if (setjmp(err.jump)) return false;
  for (int band = 0; band < pipe.Bands(); ++band) {
    if (!pipe.WaitWritable(band)) return false;
    for (int i = 0; i < pipe.RowsOf(band); ++i)
      if (!ReadRow(cinfo, pipe.Row(band, i))) return false;
    pipe.Publish(band);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

// Runs work() on `cores` threads, the cores free for the stream, while the decoding thread
// runs. Workers that would only wait for the decoder (they need its rows) run on every free core
// from the start: the decoder has a core whenever they wait. Workers that have work of their own
// meanwhile (waitDecoded given) leave the decoder its core: one of them starts on the calling
// thread only once waitDecoded() has returned. Lowering the workers' priority instead starves
// them whenever another program takes a core.
template <class Work, class WaitDecoded = std::nullptr_t>
void RunBesideDecoder(int cores, const Work& work, const WaitDecoded& waitDecoded = nullptr) {
  constexpr bool kOwnWork = !std::is_same_v<WaitDecoded, std::nullptr_t>;
  const int early = kOwnWork ? std::max(1, cores - 1) : std::max(1, cores);
  std::vector<std::thread> threads;
  threads.reserve(size_t(early));
  for (int i = 0; i < early; ++i) threads.emplace_back(work);
  if constexpr (kOwnWork) {
    if (cores > 1) {
      waitDecoded();
      work();
    }
  }
  for (std::thread& t : threads) t.join();
}

// The encoding side of a row stream: each band through the transform and into its encoder strip
// on all cores, then the file.
bool EncodeBands(FILE* f, int w, int h, int quality, const JpegHeader& header, RowPipe& pipe,
                 const RowTransform& transform, int cores, bool& readFailed) {
  JpegStrips strips(w, h, quality);
  std::atomic<int> next{0};
  std::atomic<bool> gaveUp{false}, outOfMemory{false};
  RunBesideDecoder(cores, [&] {
    for (int band; !gaveUp && (band = next++) < pipe.Bands();) {
      bool done = pipe.WaitReadable(band);
      if (done) {
        for (int i = 0; i < pipe.RowsOf(band); ++i) transform(band * RowPipe::kRows + i, pipe.Row(band, i), w);
        done = strips.Encode(band, pipe.Row(band, 0));
        if (!done) outOfMemory = true;
      }
      if (!done) {
        // Whoever gives up lets the decoder and the other workers go.
        gaveUp = true;
        pipe.Stop();
        return;
      }
      pipe.Release(band);
    }
  });
  if (gaveUp) {
    readFailed = pipe.Failed();
    if (!readFailed) SetFileErrorFromErrno(outOfMemory ? ENOMEM : EIO);
    return false;
  }
  return strips.Write(f, header);
}

// The picture decoded row by row into memory, for readers that wait for the rows they need.
class DecodedRows : Guarded {
 public:
  explicit DecodedRows(PixmapPtr picture) : picture_(std::move(picture)) {}
  const Pixmap& picture() const { return *picture_; }
  uint32_t* Row(int y) { return &picture_->at(0, y); }
  void Publish(int rows) { Set([&] { rows_ = rows; }); }
  void Fail() { Set([&] { failed_ = true; }); }
  // False when the decoder gave up before row y was complete.
  bool WaitFor(int y) {
    return WaitThen([&] { return failed_ || rows_ > y; }, [&] { return rows_ > y; });
  }
  // The rows complete so far.
  int Ready() {
    return WaitThen([] { return true; }, [&] { return rows_; });
  }

 private:
  PixmapPtr picture_;
  int rows_ = 0;
  bool failed_ = false;
};

// The decoding thread of a stream that reads the whole picture: every row into memory, published
// a band at a time.
bool DecodeAllRows(jpeg_decompress_struct& cinfo, ErrorManager& err, DecodedRows& rows) {
  if (setjmp(err.jump)) return false;
  const int h = int(cinfo.output_height);
  for (int y = 0; y < h; ++y) {
    if (!ReadRow(cinfo, rows.Row(y))) return false;
    if ((y + 1) % RowPipe::kRows == 0) rows.Publish(y + 1);
  }
  jpeg_finish_decompress(&cinfo);
  rows.Publish(h);
  return true;
}

// The encoding side of a window stream: strip after strip on all cores, each once the rows its
// rows read are decoded, then the file.
bool EncodeWindowRows(FILE* f, int quality, const JpegHeader& header, DecodedRows& rows, const RowWindow& window,
                      int cores, bool& readFailed) {
  const int w = rows.picture().w, h = rows.picture().h;
  JpegStrips strips(w, h, quality);
  std::atomic<int> next{0};
  std::atomic<bool> brokeOff{false}, outOfMemory{false};
  RunBesideDecoder(cores, [&] {
    UnfilledVector<uint32_t> out;  // every row is written before it is encoded
    out.resize(size_t(JpegStrips::kRows) * size_t(w));
    for (int s; !brokeOff && !outOfMemory && (s = next++) < strips.Count();) {
      const int y0 = s * JpegStrips::kRows, y1 = std::min(h, y0 + JpegStrips::kRows);
      int last = y1 - 1;
      for (int y = y0; y < y1; ++y) last = std::max(last, std::min(window.lastRow(y), h - 1));
      if (!rows.WaitFor(last)) {
        brokeOff = true;
        return;
      }
      for (int y = y0; y < y1; ++y) window.row(y, rows.picture(), out.data() + size_t(y - y0) * size_t(w));
      if (!strips.Encode(s, out.data())) outOfMemory = true;
    }
  });
  if (brokeOff) {
    readFailed = true;
    return false;
  }
  if (outOfMemory) {
    SetFileErrorFromErrno(ENOMEM);
    return false;
  }
  return strips.Write(f, header);
}

// The order of work of a mapped stream. The sources are worked out a block of leading rows at a
// time, each with its mirror rows, from the top; an output strip can be read and encoded once the
// blocks of all its rows are done and the picture is decoded down to its lowest source row. A
// worker takes a ready strip when there is one, else the next block, so that strips are encoded
// while sources are still being worked out and few are left for the end.
class MappedWork : Guarded {
 public:
  static constexpr int kLeadRows = 32;
  enum class Kind { kBlock, kStrip, kWaitForRow, kDone };
  struct Task {
    Kind kind = Kind::kDone;
    int index = 0;  // the block, the strip, or the picture row to wait for
  };

  // map: the sources, row-major, as the blocks fill them in.
  MappedWork(const uint32_t* map, int w, int h, int mirrorRow) : map_(map), w_(w), h_(h) {
    const bool mirrored = mirrorRow >= 0 && mirrorRow < h;
    const auto lead = [&](int y0, int y1) {
      for (int y = y0; y < y1; y += kLeadRows) blocks_.push_back({y, std::min(y1, y + kLeadRows)});
    };
    if (mirrored) {
      lead(0, mirrorRow + 1);
      lead(std::min(h, 2 * mirrorRow + 1), h);
    } else {
      lead(0, h);
    }
    std::vector<int> blockOfRow(size_t(h), 0);
    for (size_t k = 0; k < blocks_.size(); ++k)
      for (int y = blocks_[k].first; y < blocks_[k].second; ++y) {
        blockOfRow[size_t(y)] = int(k);
        const int64_t m = 2 * int64_t(mirrorRow) - y;
        if (mirrored && m >= 0 && m < h) blockOfRow[size_t(m)] = int(k);
      }
    const int strips = (h + JpegStrips::kRows - 1) / JpegStrips::kRows;
    for (int s = 0; s < strips; ++s) {
      const auto first = blockOfRow.begin() + s * JpegStrips::kRows;
      const auto end = blockOfRow.begin() + std::min(h, (s + 1) * JpegStrips::kRows);
      needs_.push_back(*std::max_element(first, end) + 1);
    }
    lastSourceRow_.assign(needs_.size(), -1);
    taken_.assign(needs_.size(), false);
    done_.assign(blocks_.size(), false);
  }
  std::pair<int, int> Block(int k) const { return blocks_[size_t(k)]; }
  // The next task of a worker, with `decoded` picture rows complete. Waits while nothing is ready
  // but the blocks of other workers will make a strip ready.
  Task Next(int decoded) {
    Task task;
    WaitThen([&] { return Pick(decoded, task); }, [] { return true; });
    return task;
  }
  void BlockDone(int k) {
    Set([&] {
      done_[size_t(k)] = true;
      while (doneUpTo_ < done_.size() && done_[doneUpTo_]) ++doneUpTo_;
    });
  }
  void Fail() { Set([&] { failed_ = true; }); }

 private:
  // Under the lock: false while there is nothing to do yet.
  bool Pick(int decoded, Task& task) {
    if (failed_) return (task = {Kind::kDone, 0}), true;
    int waitFor = -1;
    bool pending = false;
    for (size_t s = 0; s < needs_.size(); ++s) {
      if (taken_[s]) continue;
      pending = true;
      if (size_t(needs_[s]) > doneUpTo_) continue;
      // Once the whole picture is there, no strip need look for its lowest source.
      if (decoded < h_ && lastSourceRow_[s] < 0) lastSourceRow_[s] = LastSourceRow(int(s));
      if (decoded >= h_ || lastSourceRow_[s] < decoded) {
        taken_[s] = true;
        return (task = {Kind::kStrip, int(s)}), true;
      }
      if (waitFor < 0 || lastSourceRow_[s] < waitFor) waitFor = lastSourceRow_[s];
    }
    if (nextBlock_ < blocks_.size()) return (task = {Kind::kBlock, int(nextBlock_++)}), true;
    if (!pending) return (task = {Kind::kDone, 0}), true;
    if (waitFor >= 0) return (task = {Kind::kWaitForRow, waitFor}), true;
    return false;
  }
  int LastSourceRow(int s) const {
    const size_t first = size_t(s) * JpegStrips::kRows * size_t(w_);
    const size_t end = size_t(std::min(h_, (s + 1) * JpegStrips::kRows)) * size_t(w_);
    uint32_t last = 0;
    for (size_t i = first; i < end; ++i) last = std::max(last, map_[i]);
    return int(last / uint32_t(w_));
  }

  const uint32_t* map_;
  int w_, h_;
  std::vector<std::pair<int, int>> blocks_;
  std::vector<int> needs_;          // per strip: the blocks [0, needs) hold its sources
  std::vector<int> lastSourceRow_;  // per strip, once its sources are known
  std::vector<bool> taken_, done_;
  size_t nextBlock_ = 0, doneUpTo_ = 0;  // every block below doneUpTo_ is done
  bool failed_ = false;
};

// The sources of the lead rows y0..y1-1 and of their mirror rows, into the row-major map.
void MapBlock(const MappedSources& sources, int y0, int y1, int w, int h, uint32_t* map) {
  const auto row = [&](int64_t y) { return map + size_t(y) * size_t(w); };
  if (sources.row) {
    for (int y = y0; y < y1; ++y) {
      const auto [m0, m1] = MirrorRowsOf(sources.mirrorRow, y, y + 1, h);
      const bool mirrored = m0 < m1 && m0 != y;
      sources.row(y, row(y), mirrored ? row(m0) : nullptr);
    }
    return;
  }
  constexpr int kBand = 16;
  thread_local std::vector<uint32_t> band;
  band.resize(size_t(kBand) * size_t(h));
  const auto [m0, m1] = MirrorRowsOf(sources.mirrorRow, y0, y1, h);
  for (int x0 = 0; x0 < w; x0 += kBand) {
    const int n = std::min(kBand, w - x0);
    for (int x = x0; x < x0 + n; ++x) sources.rows(x, y0, y1, band.data() + size_t(x - x0) * size_t(h));
    for (auto [r0, r1] : {std::pair{y0, y1}, std::pair{m0, m1}})
      if (r0 < r1)
        ColumnsToRows(band.data() + r0, size_t(r1 - r0), n, row(r0) + x0, size_t(w), size_t(h));
  }
}

// One worker of a mapped stream, until the work is done or given up (readFailed: because the
// picture broke off).
void MappedWorker(MappedWork& work, DecodedRows& rows, const MappedSources& sources, uint32_t* map,
                  JpegStrips& strips, std::atomic<bool>& readFailed) {
  const Pixmap& picture = rows.picture();
  const int w = picture.w, h = picture.h;
  const uint32_t* px = picture.px.data();
  const uint32_t alpha = picture.HasAlpha() ? 0 : 0xFF000000u;
  for (;;) {
    const MappedWork::Task task = work.Next(rows.Ready());
    switch (task.kind) {
      case MappedWork::Kind::kDone:
        return;
      case MappedWork::Kind::kBlock: {
        const auto [y0, y1] = work.Block(task.index);
        MapBlock(sources, y0, y1, w, h, map);
        work.BlockDone(task.index);
        break;
      }
      case MappedWork::Kind::kStrip: {
        // The pixels in place of their sources, read a little ahead: they lie scattered.
        const int y0 = task.index * JpegStrips::kRows, y1 = std::min(h, y0 + JpegStrips::kRows);
        uint32_t* strip = map + size_t(y0) * size_t(w);
        const size_t n = size_t(y1 - y0) * size_t(w);
        constexpr size_t kAhead = 16;
        for (size_t i = 0; i < n; ++i) {
          if (i + kAhead < n) __builtin_prefetch(px + strip[i + kAhead]);
          strip[i] = px[strip[i]] | alpha;
        }
        if (!strips.Encode(task.index, strip)) work.Fail();
        break;
      }
      case MappedWork::Kind::kWaitForRow:
        if (!rows.WaitFor(task.index)) {
          readFailed = true;
          work.Fail();
        }
        break;
    }
  }
}

// The encoding side of a mapped stream: the workers of MappedWork on all cores, then the file.
bool EncodeMappedRows(FILE* f, int quality, const JpegHeader& header, DecodedRows& rows,
                      const MappedSources& sources, int cores, bool& readFailed) {
  const int w = rows.picture().w, h = rows.picture().h;
  // Row-major, so that the pixels read in place of the sources can go straight to the encoder.
  // Small pages: this memory is touched once, and fresh huge pages cost far more to fault in on
  // some machines.
  UnfilledVector<uint32_t> map;
  map.resize(size_t(w) * size_t(h));
  JpegStrips strips(w, h, quality);
  MappedWork work(map.data(), w, h, sources.mirrorRow);
  std::atomic<bool> brokeOff{false};
  RunBesideDecoder(
      cores, [&] { MappedWorker(work, rows, sources, map.data(), strips, brokeOff); },
      [&] { rows.WaitFor(h - 1); });
  if (brokeOff) {
    readFailed = true;
    return false;
  }
  return strips.Write(f, header);
}

// What every stream shares: the input read and its decoding started. Not started: the
// whole-picture path says why.
struct StreamStart {
  std::vector<uint8_t> bytes;
  jpeg_decompress_struct dinfo{};
  ErrorManager derr{};
  ProgressMonitor monitor{};
  DecodedExtras extras;
  bool started = false;

  explicit StreamStart(const std::string& input) {
    InstallErrors(derr);
    dinfo.err = &derr.mgr;
    if (!ReadPictureFile(input, bytes) || bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 ||
        bytes[2] != 0xFF)
      return;
    // A picture that must be turned to stand upright takes the whole-picture way.
    started = StartStream(dinfo, derr, monitor, bytes.data(), bytes.size(), extras) && extras.orientation == 1;
  }
  ~StreamStart() { jpeg_destroy_decompress(&dinfo); }
  StreamStart(const StreamStart&) = delete;
  StreamStart& operator=(const StreamStart&) = delete;
  int w() const { return int(dinfo.output_width); }
  int h() const { return int(dinfo.output_height); }
  // The output's header: the recipe (read now: begin may have set it) and, when kept, the metadata.
  JpegHeader Header(const std::string& recipe, bool keepMetadata) const {
    return HeaderFor(recipe, keepMetadata ? &extras.metadata : nullptr, w(), h());
  }
};

// The output opened, then decode() on a thread of its own and encode(file, cores, readFailed) on
// the calling one, with the number of cores free for it; the file committed when both got through. stopDecoder() lets a decoder
// still waiting for room give up.
template <class Decode, class Encode, class Stop>
RowStreamStatus RunStream(const std::string& output, const Decode& decode, const Encode& encode,
                          const Stop& stopDecoder) {
  ReplacingFile file(output);
  if (!file.file()) return RowStreamStatus::kWriteError;
  const int cores = FreeCoreCount();  // before the decoder runs, which would count as another program
  bool decoded = false;
  const char* refusal = nullptr;  // the decoder's own reason, when it has one
  std::thread decoder([&] {
    decoded = decode();
    if (!decoded) refusal = DecodeRefusal();
  });
  bool readFailed = false;
  errno = 0;
  const bool encoded = encode(file.file(), cores, readFailed);
  stopDecoder();
  decoder.join();
  // A decoder stopped because the encoder gave up is no read error.
  const bool readError = readFailed || (encoded && !decoded);
  if (readError) SetFileError(refusal ? refusal : "a damaged JPEG picture");
  const bool written = file.Commit(encoded && decoded);
  if (written) return RowStreamStatus::kDone;
  return readError ? RowStreamStatus::kReadError : RowStreamStatus::kWriteError;
}

// A stream whose filter reads the whole picture: every row decoded into memory on a thread of
// its own while encode(file, header, rows, cores, readFailed) works on the calling one.
// `header` is made after the caller's begin has run.
template <class Encode>
RowStreamStatus RunDecodedStream(StreamStart& in, const std::string& output, const JpegHeader& header,
                                 const Encode& encode) {
  // Every row is decoded before anything reads it, or the picture is given up.
  PixmapPtr picture = NewPixmapToFillInSmallPages(in.w(), in.h(), kRGB24);
  if (!picture) return RowStreamStatus::kNotStreamable;
  DecodedRows rows(std::move(picture));
  return RunStream(
      output,
      [&] {
        const bool ok = DecodeAllRows(in.dinfo, in.derr, rows);
        if (!ok) rows.Fail();
        return ok;
      },
      [&](FILE* f, int cores, bool& readFailed) { return encode(f, header, rows, cores, readFailed); },
      [] {});
}

}  // namespace

RowStreamStatus TransformJpegRows(const std::string& input, const std::string& output, int quality,
                                  const std::function<RowTransform(int w, int h)>& begin,
                                  const std::string& recipe, bool keepMetadata) {
  StreamStart in(input);
  if (!in.started) return RowStreamStatus::kNotStreamable;
  const int w = in.w(), h = in.h();
  const RowTransform transform = begin(w, h);
  if (!transform) return RowStreamStatus::kNotStreamable;
  // Room for every worker's band and two more for the decoder to fill meanwhile.
  RowPipe pipe(w, h, WorkerCount(0) + 2);
  const JpegHeader header = in.Header(recipe, keepMetadata);
  return RunStream(
      output,
      [&] {
        const bool ok = DecodeBands(in.dinfo, in.derr, pipe);
        if (!ok) pipe.Fail();
        return ok;
      },
      [&](FILE* f, int cores, bool& readFailed) {
        return EncodeBands(f, w, h, quality, header, pipe, transform, cores, readFailed);
      },
      [&] { pipe.Stop(); });
}

RowStreamStatus TransformJpegWindow(const std::string& input, const std::string& output, int quality,
                                    const std::function<RowWindow(int w, int h)>& begin,
                                    const std::string& recipe, bool keepMetadata) {
  StreamStart in(input);
  if (!in.started) return RowStreamStatus::kNotStreamable;
  const RowWindow window = begin(in.w(), in.h());
  if (!window.row || !window.lastRow) return RowStreamStatus::kNotStreamable;
  return RunDecodedStream(in, output, in.Header(recipe, keepMetadata),
                          [&](FILE* f, const JpegHeader& header, DecodedRows& rows, int cores, bool& readFailed) {
                            return EncodeWindowRows(f, quality, header, rows, window, cores, readFailed);
                          });
}

RowStreamStatus TransformJpegMapped(const std::string& input, const std::string& output, int quality,
                                    const std::function<MappedSources(int w, int h)>& begin,
                                    const std::string& recipe, bool keepMetadata) {
  StreamStart in(input);
  if (!in.started) return RowStreamStatus::kNotStreamable;
  const MappedSources sources = begin(in.w(), in.h());
  if (!sources.rows && !sources.row) return RowStreamStatus::kNotStreamable;
  return RunDecodedStream(in, output, in.Header(recipe, keepMetadata),
                          [&](FILE* f, const JpegHeader& header, DecodedRows& rows, int cores, bool& readFailed) {
                            return EncodeMappedRows(f, quality, header, rows, sources, cores, readFailed);
                          });
}
