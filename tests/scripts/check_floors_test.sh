#!/usr/bin/env bash
# The floor check passes a tree whose includes all point down or sideways, and fails one with an
# include pointing up, naming the file and line.
set -euo pipefail
check="$1/scripts/check-floors.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{tools,app,filters,document,platform,tests}
printf '#include "document/document.h"\n#include "filters/frame.h"\n#include <vector>\n' > "$tree/filters/dialog.cpp"
printf '#include "platform/platform.h"\n' > "$tree/document/document.h"
printf '#include "local.h"\n' > "$tree/platform/canvas.cpp"
printf '#include "tools/batch_cli.h"\n' > "$tree/tests/anything_test.cpp"
bash "$check" "$tree" || { echo "a clean tree was refused"; exit 1; }

printf '#include "platform/state.h"\n#include "app/history.h"\n' > "$tree/document/planes.cpp"
if out=$(bash "$check" "$tree" 2>&1); then
  echo "an include from document/ up into app/ passed"; exit 1
fi
grep -q '^document/planes.cpp:2: includes app/history.h' <<<"$out" || { echo "unexpected report: $out"; exit 1; }
echo "floor check: ok"
