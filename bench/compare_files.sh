#!/usr/bin/env bash
# Times lumora-batch over many pictures: one run with -o DIR against the same pictures one run
# each, one after another, alternating the two. Twenty 4000x3000 JPEGs by default.
# Usage: bench/compare_files.sh [BUILD_DIR] [ROUNDS] [FILES] [LUMORA_ARGS]
set -euo pipefail
build=${1:-build}
rounds=${2:-3}
files=${3:-20}
lumora_args=${4:-swirl}
batch="$build/lumora-batch"
[ -x "$batch" ] || { echo "no $batch: build the lumora-batch target first" >&2; exit 1; }
magick=/usr/bin/convert
[ -x "$magick" ] || magick=$(command -v convert) || { echo "ImageMagick's convert is not installed" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/in" "$tmp/single" "$tmp/many"
# Different pictures, so no file is served from a cache the others warmed.
for i in $(seq "$files"); do
  "$magick" -seed "$i" -size 4000x3000 plasma:fractal -quality 90 "$tmp/in/p$i.jpg"
done

# shellcheck disable=SC2206  # the argument string is a word list on purpose
args=($lumora_args)
singles() {
  for f in "$tmp"/in/*.jpg; do "$batch" "${args[@]}" "$f" "$tmp/single/$(basename "$f")"; done
}
many() { "$batch" "${args[@]}" "$tmp"/in/*.jpg -o "$tmp/many" >/dev/null; }

now() { date +%s.%N; }
st=() mt=()
for _ in $(seq "$rounds"); do
  s=$(now); singles; e=$(now); st+=("$(echo "$e - $s" | bc)")
  s=$(now); many; e=$(now); mt+=("$(echo "$e - $s" | bc)")
done
cmp -s "$tmp/single/p1.jpg" "$tmp/many/p1.jpg" || { echo "the two ways wrote different files" >&2; exit 1; }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
s=$(median "${st[@]}")
m=$(median "${mt[@]}")
printf '%d single runs of lumora-batch %s:  %.2f s (median of %d)\n' "$files" "$lumora_args" "$s" "$rounds"
printf 'one run over %d files:  %.2f s (median of %d)\n' "$files" "$m" "$rounds"
printf 'ratio: %.2f\n' "$(echo "$m / $s" | bc -l)"
