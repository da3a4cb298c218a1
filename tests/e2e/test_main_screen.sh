#!/usr/bin/env bash
# The real program on its main screen: the window, the picture fitted into the view square, the
# filter list magnifying under the pointer, Escape answered with yes, and a real close request.
# Usage: bash test_main_screen.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" main-screen
TITLE="Lumora 1.2"
start_xvfb

# A 1000x500 picture, red left half, blue right half: fitted at 0.48 to x 160..639, y 144..383.
APP_CWD=$E2E_TMP/pictures
mkdir -p "$APP_CWD"
convert -size 1000x500 xc:'#FF0000' -fill '#0000FF' -draw 'rectangle 500,0 999,499' \
  "$APP_CWD/picture.png"

start_app main "$E2E_BUILD/lumora" picture.png
wait_window "$TITLE"
main=$WIN_ID
read -r wx wy ww wh <<<"$(window_geometry "$main")"
[ "$ww" = 800 ] && [ "$wh" = 600 ] || fail "window is ${ww}x${wh}, expected 800x600"
sleep 1
screenshot start
keep_artifact "$SHOT"
while read -r x y colour what; do
  expect_pixel "$SHOT" $((wx + x)) $((wy + y)) "$colour" 8 "$what"
done <<'EOF2'
170 150 #FF0000 picture-top-left
390 377 #FF0000 picture-left-half
410 150 #0000FF picture-right-half
630 377 #0000FF picture-bottom-right
400 138 #000000 view-above-picture
400 390 #000000 view-below-picture
EOF2

# The filter list at rest shows the background at x 140; over cell 5 the cell grows to 138 wide.
rest=$(pixel "$SHOT" $((wx + 140)) $((wy + 234)))
move_to 50 234
sleep 0.5
screenshot hover
keep_artifact "$SHOT"
[ "$(pixel "$SHOT" $((wx + 140)) $((wy + 234)))" != "$rest" ] || fail "the filter list did not magnify"

# Escape asks; answering yes (Return) ends with status 0 and writes the settings file.
move_to 400 300
key Escape
wait_other_window "$TITLE" "$main"
sleep 0.3
key Return
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "quit ended with status $EXIT_STATUS"
settings=$E2E_TMP/home-main/.Lumora-1.1.ini
[ "$(od -An -tx1 "$settings" | tr -d ' \n')" = c8000000 ] || fail "settings file holds $(od -An -tx1 "$settings")"

# A real close request ends it without a question, status 0.
E2E_WIN=""
start_app closing "$E2E_BUILD/lumora" picture.png
wait_window "$TITLE"
sleep 0.5
close_window "$WIN_ID"
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "close request ended with status $EXIT_STATUS"
[ -f "$E2E_TMP/home-closing/.Lumora-1.1.ini" ] || fail "no settings file after closing"
echo "main screen: ok"
