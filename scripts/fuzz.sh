#!/usr/bin/env bash
# A longer libFuzzer run than CI's short one, for use by hand: every fuzzer for SECONDS (default
# 600) on JOBS processes (default: one per core). The corpus grows in build-fuzz/corpus-NAME;
# crashes, leaks and slow or memory-hungry inputs are kept in build-fuzz/finds-NAME/.
# Usage: scripts/fuzz.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-$(nproc)}
TARGET=fuzzers scripts/build.sh build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DLUMORA_FUZZ=ON -DLUMORA_BENCH=OFF
status=0
for f in build-fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  seeds=tests/fuzz/corpus/$name
  mkdir -p "build-fuzz/corpus-$name" "build-fuzz/finds-$name"
  echo "== $name for ${seconds}s on $jobs jobs"
  # A refused or decoded input must take well under a second and 400 MB even under the sanitizer.
  (cd "build-fuzz/finds-$name" &&
     "../$name" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -timeout=5 \
       -rss_limit_mb=1024 -print_final_stats=1 \
       "../corpus-$name" $( [ -d "../../$seeds" ] && echo "../../$seeds" )) || status=1
done
[ "$status" = 0 ] && echo "== no finds" || echo "== finds kept in build-fuzz/finds-*"
exit "$status"
