#!/usr/bin/env bash
# Fails when a source file includes a header from a floor above its own. Floors, top first; a
# folder may include its own floor and any floor below it. tests/ and bench/ may include anything.
#   scripts/check-floors.sh [--graph] [SOURCE_DIR]
# --graph also prints how many include lines lead from each folder to each other folder.
set -euo pipefail
graph=0
if [ "${1:-}" = --graph ]; then graph=1; shift; fi
root=${1:-"$(dirname "$0")/.."}
cd "$root"
floors=(tools app filters document docks controls codec platform resources)

declare -A rank
for i in "${!floors[@]}"; do rank[${floors[$i]}]=$i; done

bad=0
declare -A count
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"${rest#*:}")
  [ -n "$target" ] || continue
  from=${file%%/*}
  to=${target%%/*}
  [ "$to" != "$target" ] || continue          # a header beside the file, not a floor
  [ -n "${rank[$to]:-}" ] || continue          # a system or generated header
  count["$from -> $to"]=$(( ${count["$from -> $to"]:-0} + 1 ))
  if [ "${rank[$to]}" -lt "${rank[$from]}" ]; then
    echo "$file:$line: includes $target from $to/, a floor above $from/" >&2
    bad=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
           --include='*.h' --include='*.cpp' --include='*.c' "${floors[@]}" 2>/dev/null || true)

if [ "$graph" = 1 ]; then
  for key in "${!count[@]}"; do printf '%-24s %d\n' "$key" "${count[$key]}"; done | sort
fi
if [ "$bad" = 1 ]; then
  echo "Includes must point down a floor: ${floors[*]}" >&2
  exit 1
fi
