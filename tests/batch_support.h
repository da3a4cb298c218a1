// What the tests share around lumora-batch: running it (in the test's own process, or the built
// program through the shell as a user would) with its output and messages kept; with it, how far
// two pictures are apart.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/built_programs.h"
#include "tests/pixel_difference.h"
#include "tools/batch_cli.h"

struct BatchRun {
  int status = 0;
  std::string out, err;
};

// lumora-batch with these arguments (without the program name), in this process.
inline BatchRun RunBatchCommand(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  BatchRun run;
  run.status = RunBatch(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// `text` as one shell word.
inline std::string ShellQuoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string FileText(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The built lumora-batch through the shell with `args` as written there (ShellQuoted for paths
// that need it), after `shell` (such as "ulimit -v N; "): its exit status (-1 when it did not
// exit) and what it wrote to its output and its error stream.
inline BatchRun RunBatchProgram(const std::string& args, const std::string& shell = "") {
  static int runs = 0;
  const std::filesystem::path base =
      std::filesystem::path(::testing::TempDir()) /
      ("lumora-batch-run-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
  const std::string out = base.string() + ".out", err = base.string() + ".err";
  const std::string program = (BuildFolder() / "lumora-batch").string();
  const int raw = std::system((shell + ShellQuoted(program) + " " + args + " >" + ShellQuoted(out) + " 2>" +
                               ShellQuoted(err))
                                  .c_str());
  BatchRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, FileText(out), FileText(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}
