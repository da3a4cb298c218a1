#!/usr/bin/env bash
# Times `lumora-batch swirl` against ImageMagick's `convert IN -swirl 60 OUT` end to end (read,
# swirl, write JPEG) on the same 4000x3000 picture. Uses hyperfine when installed, else `time`.
# Usage: bench/compare_swirl.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
batch="$build/lumora-batch"
[ -x "$batch" ] || { echo "no $batch: build the lumora-batch target first" >&2; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick's convert is not installed" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -seed 7 -size 4000x3000 plasma:fractal -quality 90 "$tmp/in.jpg"

lumora_cmd="$batch swirl $tmp/in.jpg $tmp/lumora.jpg"
magick_cmd="convert $tmp/in.jpg -swirl 60 $tmp/magick.jpg"

if command -v hyperfine >/dev/null; then
  hyperfine --warmup 1 --runs "$runs" -n lumora-batch "$lumora_cmd" -n imagemagick "$magick_cmd"
  exit 0
fi

# Median wall time of `runs` runs of a command, in seconds.
median() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    $1 >/dev/null
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'
}

$lumora_cmd  # warm-up
$magick_cmd
l=$(median "$lumora_cmd")
m=$(median "$magick_cmd")
printf 'lumora-batch swirl:  %.3f s (median of %d)\n' "$l" "$runs"
printf 'convert -swirl 60:   %.3f s (median of %d)\n' "$m" "$runs"
printf 'lumora-batch is %.1fx faster\n' "$(echo "$m / $l" | bc -l)"
