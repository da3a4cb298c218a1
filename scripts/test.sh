#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: unit, screen and end-to-end (Xvfb) in a
# release build, then the same under AddressSanitizer and UndefinedBehaviorSanitizer, then a
# short libFuzzer run on the picture loaders, the recipe reader and the settings reader.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${LUMORA_SKIP_INSTALL:-0}" = 1 ] || scripts/install-deps.sh
jobs=$(nproc)

echo "== release build and tests"
scripts/build.sh build
# The end-to-end tests share one display and check the frame rate: they run alone, after the rest.
(cd build && ctest --output-on-failure -j "$jobs" -LE e2e && ctest --output-on-failure -L e2e)

echo "== install into a temporary prefix"
scripts/check-install.sh build

echo "== sanitizer build and tests"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_SANITIZE=ON -DLUMORA_BENCH=OFF
(cd build-asan && export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     LSAN_OPTIONS=suppressions=$PWD/../tests/lsan.supp &&
   ctest --output-on-failure -j "$jobs" -LE e2e && ctest --output-on-failure -L e2e)

echo "== fuzzers"
TARGET=fuzzers scripts/build.sh build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DLUMORA_FUZZ=ON -DLUMORA_BENCH=OFF
# Leaks inside the codec libraries themselves are suppressed as in the sanitizer tests.
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
for f in build-fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  corpus=tests/fuzz/corpus/$(basename "$f")
  mkdir -p "build-fuzz/corpus-$(basename "$f")"
  "$f" -max_total_time=20 -rss_limit_mb=2048 "build-fuzz/corpus-$(basename "$f")" \
    $( [ -d "$corpus" ] && echo "$corpus" )
done
echo "== all tests passed"
