# shellcheck shell=bash disable=SC2034  # E2E_SOURCE, EXIT_STATUS ... are read by the tests
# Shared by the end-to-end tests: a private Xvfb, programs started with a fresh HOME, xdotool
# input, screenshots and pixel reads, a real close request, and cleanup on every path.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$1" "$2" backend      # BUILD_DIR SOURCE_DIR test-name
#   start_xvfb
#   start_app demo "$E2E_BUILD/lumora-backend-demo"
#   wait_window "Lumora 1.2"        # sets WIN_ID, and E2E_WIN for the first window
#   click 100 200; key Escape
#   wait_exit 10                    # sets EXIT_STATUS
#   fail "message"                  # keeps a screenshot and the logs in BUILD_DIR/e2e-artifacts
#
# Functions that find something set a variable (WIN_ID, SHOT, EXIT_STATUS) rather than print
# it: fail must end the test itself, not a $(...) subshell. Coordinates given to click/move_to
# are window pixels of the window in $E2E_WIN.

E2E_BUILD=""
E2E_SOURCE=""
E2E_NAME=""
E2E_TMP=""
E2E_ARTIFACTS=""
E2E_WIN=""
XVFB_PID=""
APP_PID=""
APP_OUT=""
APP_PIDS=()
WIN_ID=""
SHOT=""
EXIT_STATUS=""

e2e_init() {
  [ $# -eq 3 ] || { echo "e2e_init BUILD_DIR SOURCE_DIR NAME" >&2; exit 2; }
  E2E_BUILD=$(cd "$1" && pwd) || exit 2
  E2E_SOURCE=$(cd "$2" && pwd) || exit 2
  E2E_NAME=$3
  E2E_ARTIFACTS=$E2E_BUILD/e2e-artifacts
  mkdir -p "$E2E_ARTIFACTS"
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/lumora-e2e.XXXXXX") || exit 2
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM HUP
  local tool
  for tool in Xvfb xdotool xwininfo xdpyinfo import convert; do
    command -v "$tool" >/dev/null || fail "tool not found: $tool"
  done
}

e2e_cleanup() {
  local status=$? pid
  trap - EXIT
  for pid in "${APP_PIDS[@]}"; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
  exit "$status"
}

# Prints the message, keeps a screenshot and the program logs, and ends the test with status 1.
fail() {
  echo "FAIL [$E2E_NAME]: $*" >&2
  if [ -n "$E2E_ARTIFACTS" ] && [ -n "$E2E_TMP" ]; then
    if [ -n "${DISPLAY:-}" ] && [ -n "$XVFB_PID" ]; then
      import -window root "$E2E_ARTIFACTS/$E2E_NAME-failure.png" 2>/dev/null &&
        echo "screenshot: $E2E_ARTIFACTS/$E2E_NAME-failure.png" >&2
    fi
    local f
    for f in "$E2E_TMP"/*.out "$E2E_TMP"/*.err "$E2E_TMP"/*.png; do
      [ -e "$f" ] && cp "$f" "$E2E_ARTIFACTS/$E2E_NAME-$(basename "$f")"
    done
    [ -n "$APP_OUT" ] && [ -s "$APP_OUT" ] && { echo "--- program output:" >&2; tail -n 30 "$APP_OUT" >&2; }
  fi
  exit 1
}

# Starts Xvfb on a display it finds free itself and waits until the server answers.
start_xvfb() {
  local fdfile=$E2E_TMP/xvfb.display i
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fdfile" 2>"$E2E_TMP/xvfb.err" &
  XVFB_PID=$!
  for ((i = 0; i < 200; i++)); do
    [ -s "$fdfile" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended at start: $(tail -n 3 "$E2E_TMP/xvfb.err")"
    sleep 0.05
  done
  [ -s "$fdfile" ] || fail "Xvfb gave no display number"
  DISPLAY=":$(head -n 1 "$fdfile")"
  export DISPLAY
  for ((i = 0; i < 200; i++)); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "Xvfb on $DISPLAY does not answer"
}

# The dialog tests' picture: a red-to-blue gradient with a yellow disc and a green block, written
# as picture.png into APP_CWD ($E2E_TMP/pictures), where the program then starts.
make_dialog_picture() {
  APP_CWD=$E2E_TMP/pictures
  mkdir -p "$APP_CWD"
  convert -size 320x240 gradient:'#FF2000-#0030FF' -fill '#FFE000' -draw 'circle 110,90 150,120' \
    -fill '#10A040' -draw 'rectangle 200,150 300,220' "$APP_CWD/picture.png"
}

# start_main PICTURE: the program on PICTURE as "main"; waits for its window titled $TITLE and
# sets main (its id) and wx, wy (its position on the screen).
start_main() {
  start_app main "$E2E_BUILD/lumora" "$1"
  wait_window "$TITLE"
  main=$WIN_ID
  read -r wx wy _ _ <<<"$(window_geometry "$main")"
}

# start_app NAME PROGRAM [ARGS...]: runs the program in the background in its own directory
# (APP_CWD if set) with a fresh HOME. Its output goes to $E2E_TMP/NAME.out and NAME.err;
# APP_PID and APP_OUT describe it.
start_app() {
  local name=$1
  shift
  [ -x "$1" ] || fail "program not built: $1"
  local home=$E2E_TMP/home-$name cwd=${APP_CWD:-$E2E_TMP/cwd-$name}
  mkdir -p "$home" "$cwd"
  (cd "$cwd" && HOME=$home exec "$@" >"$E2E_TMP/$name.out" 2>"$E2E_TMP/$name.err") &
  APP_PID=$!
  APP_OUT=$E2E_TMP/$name.out
  APP_PIDS+=("$APP_PID")
}

title_regex() { printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$(){}?+|/]/\\&/g')"; }

# wait_window TITLE [SECONDS]: waits for a visible window with exactly this title; sets WIN_ID,
# and E2E_WIN when it is the first window found.
wait_window() {
  local ids
  ids=$(timeout "${2:-20}" xdotool search --sync --onlyvisible --name "$(title_regex "$1")" \
        2>/dev/null) || fail "no window titled '$1' appeared"
  WIN_ID=$(echo "$ids" | head -n 1)
  [ -n "$E2E_WIN" ] || E2E_WIN=$WIN_ID
}

# wait_other_window TITLE KNOWN_ID [SECONDS]: waits for a visible window of that title other
# than KNOWN_ID (a dialog that carries the main window's title); sets WIN_ID.
wait_other_window() {
  local deadline=$((SECONDS + ${3:-20})) id
  while ((SECONDS < deadline)); do
    for id in $(xdotool search --onlyvisible --name "$(title_regex "$1")" 2>/dev/null); do
      [ "$id" != "$2" ] && { WIN_ID=$id; return 0; }
    done
    sleep 0.1
  done
  fail "no second window titled '$1' appeared"
}

# wait_window_gone ID [SECONDS]: waits until the window is unmapped or destroyed.
wait_window_gone() {
  local deadline=$((SECONDS + ${2:-10}))
  while ((SECONDS < deadline)); do
    xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable" || return 0
    sleep 0.1
  done
  fail "window $1 is still shown"
}

# window_geometry ID: prints "X Y WIDTH HEIGHT" (X, Y on the screen).
window_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ {x=$NF} /Absolute upper-left Y:/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
    END {print x, y, w, h}'
}

window_title() { xdotool getwindowname "$1"; }

# Pointer and keys. move_to and click take window pixels of $E2E_WIN.
move_to() { xdotool mousemove --window "$E2E_WIN" "$1" "$2"; }
# click X Y [BUTTON]: as a hand clicks: the pointer rests on the spot for a few frames (controls
# light up under it before they take a press), then a press held for 60 ms.
click() {
  move_to "$1" "$2"
  sleep 0.06
  xdotool mousedown "${3:-1}"
  sleep 0.06
  xdotool mouseup "${3:-1}"
}
# key NAME...: each key held for 60 ms (xdotool key names: Escape, Return, a, ctrl+s ...).
key() {
  local k
  for k in "$@"; do
    xdotool keydown "$k"
    sleep 0.06
    xdotool keyup "$k"
  done
}
type_text() { xdotool type --delay 40 "$1"; }
wheel_away() { xdotool click 4; }    # one notch rolled away from the user
wheel_toward() { xdotool click 5; }  # one notch rolled toward the user

# answer_chooser PATH: answers the file chooser with a full path, or a name in the folder it
# shows: the name field emptied, the text typed, Enter.
answer_chooser() {
  xdotool key ctrl+a BackSpace
  type_text "$1"
  sleep 0.2
  key Return
}

# screenshot NAME: the whole screen to $E2E_TMP/NAME.png; sets SHOT to its path.
screenshot() {
  SHOT=$E2E_TMP/$1.png
  import -window root "$SHOT" || fail "screenshot failed"
}

# keep_artifact FILE: copies a file worth looking at into the artifacts directory.
keep_artifact() { cp "$1" "$E2E_ARTIFACTS/$E2E_NAME-$(basename "$1")"; }

# pixel FILE X Y: prints the colour at (X, Y) of a picture as #RRGGBB.
pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr 'a-f' 'A-F'
}

# expect_pixel FILE X Y #RRGGBB [TOLERANCE] [WHAT]: fails unless every channel is within the
# tolerance (default 0) of the expected colour.
expect_pixel() {
  local got want=$4 tol=${5:-0} i d
  got=$(pixel "$1" "$2" "$3")
  [ -n "$got" ] || fail "cannot read pixel $2,$3 of $1"
  for i in 1 3 5; do
    d=$((16#${got:i:2} - 16#${want:i:2}))
    ((d < 0)) && d=$((-d))
    ((d <= tol)) || fail "${6:-pixel} at $2,$3: got $got, expected $want"
  done
}

# wait_output REGEX [SECONDS]: waits until a whole line of the program's output matches.
wait_output() {
  local deadline=$((SECONDS + ${2:-10}))
  while ((SECONDS < deadline)); do
    grep -Eqx -- "$1" "$APP_OUT" 2>/dev/null && return 0
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.05
  done
  grep -Eqx -- "$1" "$APP_OUT" 2>/dev/null && return 0
  fail "program printed no line matching '$1'"
}

# count_output REGEX: how many whole lines of the program's output match so far.
count_output() { grep -Ecx -- "$1" "$APP_OUT" 2>/dev/null || true; }

# wait_new_output REGEX COUNT_BEFORE [SECONDS]: waits until more than COUNT_BEFORE lines match,
# for output that may have appeared before.
wait_new_output() {
  local deadline=$((SECONDS + ${3:-10}))
  while ((SECONDS < deadline)); do
    (($(count_output "$1") > $2)) && return 0
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.05
  done
  (($(count_output "$1") > $2)) || fail "program printed no new line matching '$1'"
}

# close_window ID: a WM_DELETE_WINDOW request, as a window manager sends when the user closes.
close_window() { "$E2E_BUILD/e2e-xclose" "$1" || fail "close request to window $1 failed"; }

# wait_exit [SECONDS]: waits for $APP_PID to end; sets EXIT_STATUS.
wait_exit() {
  local deadline=$((SECONDS + ${1:-10}))
  while ((SECONDS < deadline)) && kill -0 "$APP_PID" 2>/dev/null; do sleep 0.05; done
  kill -0 "$APP_PID" 2>/dev/null && fail "program $APP_PID still runs after ${1:-10} s"
  wait "$APP_PID"
  EXIT_STATUS=$?
}
