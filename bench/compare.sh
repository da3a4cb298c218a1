#!/usr/bin/env bash
# Times one lumora-batch command against one ImageMagick command end to end (read, filter, write
# JPEG) on the same 4000x3000 picture, alternating the two. Uses hyperfine when installed.
# Usage: bench/compare.sh [BUILD_DIR] [RUNS] [LUMORA_ARGS] [CONVERT_ARGS]
#   LUMORA_ARGS: filter and parameters, e.g. "swirl strength=45" (default "swirl")
#   CONVERT_ARGS: ImageMagick's operation, e.g. "-swirl 60" (default "-swirl 60"; "" copies)
set -euo pipefail
build=${1:-build}
runs=${2:-5}
lumora_args=${3:-swirl}
convert_args=${4--swirl 60}
batch="$build/lumora-batch"
[ -x "$batch" ] || { echo "no $batch: build the lumora-batch target first" >&2; exit 1; }
magick=/usr/bin/convert
[ -x "$magick" ] || magick=$(command -v convert) || { echo "ImageMagick's convert is not installed" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$magick" -seed 7 -size 4000x3000 plasma:fractal -quality 90 "$tmp/in.jpg"

# The argument strings are split into words as the shell splits a command line, quotes
# included: "-distort Perspective '0,0 0,0 ...'" gives three words.
eval "lumora_words=($lumora_args)"
eval "convert_words=($convert_args)"
lumora_cmd=("$batch" "${lumora_words[@]}" "$tmp/in.jpg" "$tmp/lumora.jpg")
magick_cmd=("$magick" "$tmp/in.jpg" "${convert_words[@]}" "$tmp/magick.jpg")

if command -v hyperfine >/dev/null; then
  hyperfine --warmup 1 --runs "$runs" -n lumora-batch "$(printf '%q ' "${lumora_cmd[@]}")" \
    -n imagemagick "$(printf '%q ' "${magick_cmd[@]}")"
  exit 0
fi

now() { date +%s.%N; }
"${lumora_cmd[@]}" >/dev/null  # warm-up
"${magick_cmd[@]}" >/dev/null
lt=() mt=()
for _ in $(seq "$runs"); do
  s=$(now); "${lumora_cmd[@]}" >/dev/null; e=$(now); lt+=("$(echo "$e - $s" | bc)")
  s=$(now); "${magick_cmd[@]}" >/dev/null; e=$(now); mt+=("$(echo "$e - $s" | bc)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
l=$(median "${lt[@]}")
m=$(median "${mt[@]}")
printf 'lumora-batch %s:  %.3f s (median of %d)\n' "$lumora_args" "$l" "$runs"
printf 'convert %s:  %.3f s (median of %d)\n' "${convert_args:-(copy)}" "$m" "$runs"
printf 'lumora-batch is %.1fx faster\n' "$(echo "$m / $l" | bc -l)"
