#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: unit, screen and end-to-end (Xvfb) in a
# release build, then the same under AddressSanitizer and UndefinedBehaviorSanitizer, then a
# short libFuzzer run on the picture loaders, the recipe reader and the settings reader.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${LUMORA_SKIP_INSTALL:-0}" = 1 ] || scripts/install-deps.sh
jobs=$(nproc)

# The end-to-end tests run after the rest, four at a time: each has an Xvfb of its own and spends
# much of its time waiting for the program's frames.
e2e_jobs=4

# The next build runs beside the end-to-end tests at the lowest priority, so that it takes only
# the time they leave. Its output goes to its log, shown when it fails.
background_build() {
  background_log=$1
  shift
  (renice -n 19 -p "$BASHPID" >/dev/null && "$@") >"$background_log" 2>&1 &
  background_pid=$!
}
finish_background_build() {
  if ! wait "$background_pid"; then
    cat "$background_log"
    echo "== the build beside the end-to-end tests failed (log: $background_log)"
    return 1
  fi
  grep -E 'warning|Built target' "$background_log" | tail -n 20
}
sanitizer_build() { scripts/build.sh build-asan -DLUMORA_SANITIZE=ON -DLUMORA_BENCH=OFF; }
fuzz_build() {
  TARGET=fuzzers scripts/build.sh build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DLUMORA_FUZZ=ON -DLUMORA_BENCH=OFF
}

echo "== release build and tests"
scripts/build.sh build
(cd build && ctest --output-on-failure -j "$jobs" -LE e2e)
background_build build/sanitizer-build.log sanitizer_build
(cd build && ctest --output-on-failure -j "$e2e_jobs" -L e2e)

echo "== install into a temporary prefix"
scripts/check-install.sh build

echo "== sanitizer build and tests"
finish_background_build
# The unit and screen tests run as GoogleTest shards, one process a core, not one process a test
# as under ctest: the sanitizers take a sixth of a second to start each process. A shard's whole
# output is shown when it fails.
shard() {
  local log=shard-$1-of-$2.log
  if ! GTEST_TOTAL_SHARDS=$2 GTEST_SHARD_INDEX=$1 timeout 1800 ./lumora_tests --gtest_brief=1 >"$log" 2>&1; then
    cat "$log"
    echo "== shard $1 of $2 of the sanitizer tests failed (log: build-asan/$log)"
    return 1
  fi
  echo "shard $1 of $2: $(grep -E '^\[  PASSED  \]' "$log")"
}
export -f shard
(cd build-asan && export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     LSAN_OPTIONS=suppressions=$PWD/../tests/lsan.supp &&
   seq 0 $((jobs - 1)) | xargs -P "$jobs" -I{} bash -c 'shard "$1" "$2"' _ {} "$jobs")
background_build build/fuzz-build.log fuzz_build
(cd build-asan && export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     LSAN_OPTIONS=suppressions=$PWD/../tests/lsan.supp && ctest --output-on-failure -j "$e2e_jobs" -L e2e)

echo "== fuzzers"
finish_background_build
# Leaks inside the codec libraries themselves are suppressed as in the sanitizer tests.
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
# One fuzzer a core; each writes to a log of its own, shown when it fails.
fuzz() {
  local f=$1 name corpus
  name=$(basename "$f")
  corpus=tests/fuzz/corpus/$name
  mkdir -p "build-fuzz/corpus-$name" build-fuzz/logs
  if ! "$f" -max_total_time=20 -rss_limit_mb=2048 "build-fuzz/corpus-$name" \
       $( [ -d "$corpus" ] && echo "$corpus" ) >"build-fuzz/logs/$name.log" 2>&1; then
    tail -n 60 "build-fuzz/logs/$name.log"
    echo "== $name failed (its whole log: build-fuzz/logs/$name.log)"
    return 1
  fi
  echo "$name: $(grep -E '^Done [0-9]+ runs' "build-fuzz/logs/$name.log")"
}
export -f fuzz
find build-fuzz -maxdepth 1 -type f -executable -name 'fuzz_*' | sort | xargs -P "$jobs" -I{} bash -c 'fuzz "$1"' _ {}
echo "== all tests passed"
