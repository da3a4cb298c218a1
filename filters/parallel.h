// Splitting independent work over the machine's hardware threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// Number of workers to use when the caller asks for `requested` (0: one per hardware thread).
inline int WorkerCount(int requested) {
  if (requested > 0) return requested;
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : int(n);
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
