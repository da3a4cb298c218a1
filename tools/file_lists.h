// What lumora-batch needs to work through long lists on many machines: lists of paths read from a
// file or standard input, the part of a list one of N machines takes, and the JSON line that
// reports one file to a scheduler or a log collector.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The paths of a list: one a line, or separated by NUL bytes. Each is taken byte for byte as it
// stands (no quoting, no trimming); empty entries are skipped.
std::vector<std::string> SplitPathList(std::string_view text, bool nulSeparated);

// Reads a list from `source` ("-" is standard input). An error text, or nothing.
std::optional<std::string> ReadPathList(const std::string& source, bool nulSeparated,
                                        std::vector<std::string>& paths);

// Part K of N (1 <= K <= N).
struct Shard {
  size_t k = 1, n = 1;
};

// "K/N" with whole numbers 1 <= K <= N; nothing for anything else.
std::optional<Shard> ParseShard(std::string_view text);

// The positions [first, last) of part K of a list of `count` entries: consecutive runs in list
// order, their sizes differing by at most one, together covering the list once.
struct ShardRange {
  size_t first, last;
};
ShardRange ShardOf(Shard shard, size_t count);

// `bytes` as a JSON string with its quotes. Valid UTF-8 is kept; control characters (C0, DEL
// and C1), '"' and '\' are escaped. A byte that is not part of valid UTF-8 is written as the
// escape \udcXX (XX its value), the lone low surrogate with which Python's "surrogateescape"
// carries undecodable bytes: os.fsencode() of the parsed string gives back the exact bytes.
std::string JsonString(std::string_view bytes);

// How one file of a run ended.
enum class FileOutcome { kWritten, kFailed, kSkipped };

// One progress line, newline included: {"path":…,"output":…,"status":"written"|"failed"|
// "skipped","seconds":…,"error":null|…}.
std::string ProgressJson(const std::string& path, const std::string& output, FileOutcome outcome,
                         double seconds, const std::string& error);
