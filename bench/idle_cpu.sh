#!/usr/bin/env bash
# What the window costs while nothing moves, and while the user drags: the program's CPU time
# (all its threads, from /proc/PID/stat) over a stretch of wall time under a private Xvfb, on the
# main screen and in an open filter dialog (the swirl), each first at rest and then while the
# picture, resp. a slider, is dragged back and forth. Xvfb's own share is printed beside it.
# Usage: bench/idle_cpu.sh [BUILD_DIR] [SECONDS]
#   Prints one line per case: "CASE program P% xvfb X% (S s)", P and X in percent of one core.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}
source "$here/../tests/e2e/lib.sh"
e2e_init "$build" "$here/.." idle-cpu
TITLE="Lumora 1.2"
start_xvfb

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# measure CASE: CPU of the program and of Xvfb over $seconds, while $DRAG (if set) runs.
measure() {
  local p0 x0 p1 x1 t0 t1 drag_pid=""
  p0=$(ticks "$APP_PID") x0=$(ticks "$XVFB_PID") t0=$(date +%s.%N)
  if [ -n "${DRAG:-}" ]; then
    $DRAG &
    drag_pid=$!
  fi
  sleep "$seconds"
  [ -n "$drag_pid" ] && { kill "$drag_pid" 2>/dev/null; wait "$drag_pid" 2>/dev/null || true; }
  p1=$(ticks "$APP_PID") x1=$(ticks "$XVFB_PID") t1=$(date +%s.%N)
  awk -v c="$1" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" \
    'BEGIN {s = t1 - t0; printf "%-22s program %5.1f%%  xvfb %5.1f%%  (%.1f s)\n", c, 100 * p / hz / s, 100 * x / hz / s, s}'
}

# Back and forth with a button held, one step a frame, until killed.
drag_between() {
  local x0=$1 y0=$2 x1=$3 y1=$4 i
  xdotool mousemove --window "$E2E_WIN" "$x0" "$y0" mousedown 1
  trap 'xdotool mouseup 1; exit 0' TERM
  while :; do
    for ((i = 0; i <= 30; i++)); do
      xdotool mousemove --window "$E2E_WIN" $((x0 + (x1 - x0) * i / 30)) $((y0 + (y1 - y0) * i / 30))
      sleep 0.016
    done
    for ((i = 30; i >= 0; i--)); do
      xdotool mousemove --window "$E2E_WIN" $((x0 + (x1 - x0) * i / 30)) $((y0 + (y1 - y0) * i / 30))
      sleep 0.016
    done
  done
}

APP_CWD=$E2E_TMP/pictures
mkdir -p "$APP_CWD"
convert -size 1600x1200 gradient:'#FF2000-#0030FF' -fill '#FFE000' -draw 'circle 500,400 700,600' \
  "$APP_CWD/picture.jpg"
start_app main "$build/lumora" picture.jpg
wait_window "$TITLE"

# Main screen, pointer resting over the picture.
move_to 400 300
sleep 2
DRAG="" measure "main screen, idle"
DRAG="drag_between 300 200 500 350" measure "main screen, dragging"
move_to 400 300
sleep 1

# The swirl dialog (cell 5 of the filter list), pointer resting on the background.
move_to 50 234
sleep 0.5
click 50 234
sleep 2
move_to 400 580
sleep 2
DRAG="" measure "dialog, idle"
# Slider 1 (the centre's x) starts with its knob in the middle of its bar (x 117..154, y 95..386).
DRAG="drag_between 136 241 136 150" measure "dialog, dragging slider"
key Escape
