// Splitting independent work over the machine's hardware threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

// Number of workers to use when the caller asks for `requested` (0: one per hardware thread).
inline int WorkerCount(int requested) {
  if (requested > 0) return requested;
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : int(n);
}

// The hardware threads that other programs leave free just now, at least one: from the number of
// threads running on the whole machine, the reading one included (/proc/loadavg). A stream that
// keeps as many workers busy as there are cores would otherwise slow itself and its neighbours.
inline int FreeCoreCount() {
  const int all = WorkerCount(0);
  FILE* f = std::fopen("/proc/loadavg", "r");
  if (!f) return all;
  double load[3];
  int running = 0, total = 0;
  const int read = std::fscanf(f, "%lf %lf %lf %d/%d", &load[0], &load[1], &load[2], &running, &total);
  std::fclose(f);
  if (read != 5 || running < 1) return all;
  return std::clamp(all - (running - 1), 1, all);
}

// Calls work(begin, end) on disjoint chunks of [0, count) of at most `chunk` items, spread over
// `workers` threads (the calling thread is one of them). Returns when all chunks are done.
template <class Work>
void ForEachChunk(int count, int chunk, int workers, Work&& work) {
  if (count <= 0) return;
  chunk = std::max(1, chunk);
  int chunks = (count + chunk - 1) / chunk;
  workers = std::max(1, std::min(workers, chunks));
  std::atomic<int> next{0};
  auto run = [&] {
    for (int c; (c = next.fetch_add(1, std::memory_order_relaxed)) < chunks;)
      work(c * chunk, std::min(count, (c + 1) * chunk));
  };
  std::vector<std::thread> pool;
  pool.reserve(size_t(workers - 1));
  for (int i = 1; i < workers; ++i) pool.emplace_back(run);
  run();
  for (auto& t : pool) t.join();
}

// ForEachChunk on `workers` threads of its own, while the calling thread calls done(i) for every
// item i of [0, count) in increasing order as soon as the chunks up to i are complete. The
// calling thread does no chunk work itself, so a done() that waits (for the screen, say) does
// not hold up the workers.
template <class Work, class Done>
void ForEachChunkInOrder(int count, int chunk, int workers, Work&& work, Done&& done) {
  if (count <= 0) return;
  std::mutex m;
  std::condition_variable cv;
  std::vector<char> finished(size_t(count), 0);
  std::thread pool([&] {
    ForEachChunk(count, chunk, workers, [&](int begin, int end) {
      work(begin, end);
      {
        std::lock_guard<std::mutex> lock(m);
        for (int i = begin; i < end; ++i) finished[size_t(i)] = 1;
      }
      cv.notify_one();
    });
  });
  try {
    for (int i = 0; i < count;) {
      int ready = i;
      {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return finished[size_t(i)] != 0; });
        while (ready < count && finished[size_t(ready)]) ++ready;
      }
      for (; i < ready; ++i) done(i);
    }
  } catch (...) {
    pool.join();
    throw;
  }
  pool.join();
}
