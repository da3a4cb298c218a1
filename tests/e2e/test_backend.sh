#!/usr/bin/env bash
# The window backend on its own, through lumora-backend-demo under Xvfb: the window and the
# canvas it shows, the 60 Hz pacing, input as the program sees it, the dialogs, and the ways
# the demo ends (close request: 0, Escape: 3).
# Usage: bash test_backend.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" backend
DEMO=$E2E_BUILD/lumora-backend-demo
TITLE="Lumora 1.2"
start_xvfb

# --- Window and picture ---------------------------------------------------------------------
APP_CWD=$E2E_TMP/pictures
mkdir -p "$APP_CWD"
convert -size 4x4 xc:red "$APP_CWD/bild.png"
start_app demo "$DEMO"
wait_window "$TITLE"
main=$WIN_ID
read -r wx wy ww wh <<<"$(window_geometry "$main")"
[ "$ww" = 800 ] && [ "$wh" = 600 ] || fail "window is ${ww}x${wh}, expected 800x600"
[ "$(window_title "$main")" = "$TITLE" ] || fail "window title is '$(window_title "$main")'"

wait_output 'fps .*' 5
screenshot picture
keep_artifact "$SHOT"
# The demo's blocks are placed asymmetrically: a canvas shown upside down, mirrored, scaled or
# with red and blue swapped puts other colours at these points. 99/100 are a block's last row
# and the first row after it: the canvas is shown 1:1, without blur.
while read -r x y colour what; do
  expect_pixel "$SHOT" $((wx + x)) $((wy + y)) "$colour" 0 "$what"
done <<'EOF'
50 50 #FF0000 red-block-top-left
99 99 #FF0000 red-block-last-pixel
100 100 #000000 background-after-red-block
750 50 #00FF00 green-block-top-right
50 550 #0000FF blue-block-bottom-left
750 550 #FFFFFF white-block-bottom-right
400 300 #FFFF00 yellow-block-middle
400 450 #000000 background
EOF

# --- Pacing ----------------------------------------------------------------------------------
# No whole second may run faster than 62 frames (unpaced, this window runs at 100-200), and
# some three seconds in a row must average 58 to 62. The first second holds the start and the
# GL driver's warm-up. Other work on the machine can starve the demo for a while, so the test
# looks at up to 15 seconds before it gives up on the lower bound.
deadline=$((SECONDS + 20))
verdict=""
while ((SECONDS < deadline)); do
  verdict=$(grep -E '^fps ' "$APP_OUT" | awk '
    NR == 1 {next}
    $2 > 62 {print "too fast: " $2 " fps in one second"; exit}
    {r[NR] = $2}
    NR >= 4 {a = (r[NR] + r[NR-1] + r[NR-2]) / 3; if (a >= 58 && a <= 62) {printf "ok %.1f\n", a; exit}}
    END {if (NR >= 16) print "slow"}')
  [ -n "$verdict" ] && break
  sleep 0.5
done
case "$verdict" in
  ok*) echo "frame rate over 3 s: ${verdict#ok } fps" ;;
  *) fail "frame rate: ${verdict:-no measurement}; per second: $(grep -E '^fps ' "$APP_OUT" | awk '{printf "%s ", $2}')" ;;
esac

# --- Input ----------------------------------------------------------------------------------
# xdotool's click presses and releases at once, within one frame: the program must still see
# the button held for a frame, at the click's position.
move_to 123 45
xdotool click 1
wait_output 'button 1 down at 123 45'
wait_output 'button 1 up at 123 45'
move_to 300 200
xdotool click 3
wait_output 'button 2 down at 300 200'
wait_output 'button 2 up at 300 200'
wheel_away
wait_output 'wheel 1'
wheel_toward
wheel_toward
wait_output 'wheel -1'

# The pointer is warped in window pixels, and the program knows the new position at once.
key m
wait_output 'moved to 640 480'
read -r px py <<<"$(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')"
[ "$px" = $((wx + 640)) ] && [ "$py" = $((wy + 480)) ] ||
  fail "pointer at $px,$py after the warp, expected $((wx + 640)),$((wy + 480))"

while read -r name code; do
  before=$(count_output "key $code down")
  key "$name"
  wait_new_output "key $code down" "$before" 5
  wait_new_output "key $code up" "$before" 5
done <<'EOF'
a 65
z 90
0 48
9 57
Return 13
KP_Enter 13
space 32
Prior 33
Next 34
Left 37
Up 38
Right 39
Down 40
Control_L 162
Control_R 163
Alt_L 164
EOF
before=$(count_output 'char .*')
type_text "Hi!"
wait_new_output 'char 33' 0
grep -E '^char ' "$APP_OUT" | tail -n +$((before + 1)) | tr '\n' ' ' | grep -q 'char 72 char 105 char 33' ||
  fail "typed 'Hi!' did not arrive as characters 72 105 33"

# --- Dialogs --------------------------------------------------------------------------------
# Q is held while the question opens and released inside it: the program must not keep it
# held. Escape answers no; afterwards the window has the keyboard again.
xdotool keydown q
wait_other_window "$TITLE" "$main" 5
box=$WIN_ID
xdotool keyup q
key Escape
wait_window_gone "$box"
wait_output 'confirm 0'
wait_output 'key 81 up'
before=$(count_output 'key 66 down')
key b
wait_new_output 'key 66 down' "$before" 5

key q
wait_other_window "$TITLE" "$main" 5
box=$WIN_ID
key Return
wait_window_gone "$box"
wait_output 'confirm 1'

key n
wait_other_window "$TITLE" "$main" 5
box=$WIN_ID
key Return
wait_window_gone "$box"
wait_output 'notified'

key f
wait_window "Bild laden:" 5
chooser=$WIN_ID
sleep 0.3
answer_chooser bild.png
wait_window_gone "$chooser"
wait_output "file '$APP_CWD/bild.png'"
key f
wait_window "Bild laden:" 5
chooser=$WIN_ID
key Escape
wait_window_gone "$chooser"
wait_output "file ''"

# Saving over an existing file asks first; OK answers it.
key s
wait_window "Bild speichern:" 5
chooser=$WIN_ID
sleep 0.3
answer_chooser bild.png
wait_window_gone "$chooser"
wait_other_window "$TITLE" "$main" 5
box=$WIN_ID
key Return
wait_window_gone "$box"
wait_output "save '$APP_CWD/bild.png'"

# --- A real close request ends the program with status 0 ------------------------------------
close_window "$main"
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "after a close request the demo ended with status $EXIT_STATUS"
wait_output 'close requested'

# --- Escape reaches the program: the demo ends with status 3 --------------------------------
E2E_WIN=""
start_app escape "$DEMO"
wait_window "$TITLE"
wait_output 'fps .*' 5
key Escape
wait_exit 10
[ "$EXIT_STATUS" = 3 ] || fail "after Escape the demo ended with status $EXIT_STATUS, expected 3"

# --- A message before any window: shown on its own, then the window opens -------------------
E2E_WIN=""
start_app notify-first "$DEMO" --notify-first
wait_window "$TITLE"
box=$WIN_ID
read -r _ _ bw bh <<<"$(window_geometry "$box")"
[ "$bw" != 800 ] || fail "expected the message box before the window, found an ${bw}x${bh} window"
key Return
wait_window_gone "$box"
wait_output 'notified before window'
E2E_WIN=""
wait_window "$TITLE"
main=$WIN_ID
read -r _ _ ww wh <<<"$(window_geometry "$main")"
[ "$ww" = 800 ] && [ "$wh" = 600 ] || fail "after the message the window is ${ww}x${wh}"
close_window "$main"
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "after a close request the demo ended with status $EXIT_STATUS"

echo "PASS [backend]"
