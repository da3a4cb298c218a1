#!/usr/bin/env bash
# The program among the desktop's windows: its class and icon as a desktop matches them to the
# desktop entry, and pictures dropped on it from a file manager (XDND, text/uri-list): loaded on
# the main screen, refused with a message when unreadable, ignored by a filter dialog.
# Usage: bash test_desktop.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" desktop
TITLE="Lumora 1.2"
command -v xprop >/dev/null || fail "tool not found: xprop"
start_xvfb

APP_CWD=$E2E_TMP/pictures
mkdir -p "$APP_CWD/Ordner mit Leerzeichen"
# Red left half, blue right half; a green picture to drop, with a space and an umlaut in its path.
convert -size 1000x500 xc:'#FF0000' -fill '#0000FF' -draw 'rectangle 500,0 999,499' \
  "$APP_CWD/picture.png"
green="$APP_CWD/Ordner mit Leerzeichen/grün.png"
convert -size 300x200 xc:'#00C000' "$green"
green_uri="file://$APP_CWD/Ordner%20mit%20Leerzeichen/gr%C3%BCn.png"
printf 'kein Bild' >"$APP_CWD/kaputt.png"

start_main picture.png
sleep 1

# --- Identity ---------------------------------------------------------------------------------
class=$(xprop -id "$main" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "lumora", "Lumora"' ] || fail "window class: $class"
icons=$(xprop -id "$main" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[ "$icons" = "Icon (32 x 32) Icon (48 x 48) Icon (128 x 128) " ] || fail "window icons: '$icons'"
grep -qx 'StartupWMClass=Lumora' "$E2E_SOURCE/resources/lumora.desktop" ||
  fail "the desktop entry names no StartupWMClass=Lumora"

drop() { "$E2E_BUILD/e2e-xdrop" "$main" 400 300 "$(printf '%s\r\n' "$1")"; }
view_centre() {
  screenshot "$1"
  pixel "$SHOT" $((wx + 400)) $((wy + 264))
}

# --- A picture dropped on the main screen becomes the newest, current result ---------------------
[ "$(view_centre start)" != "#00C000" ] || fail "the view is green before the drop"
drop "$green_uri" || fail "the main screen did not take the drop"
sleep 1
[ "$(view_centre dropped)" = "#00C000" ] || { keep_artifact "$SHOT"; fail "the dropped picture is not shown"; }
thumb=$(pixel "$SHOT" $((wx + 765)) $((wy + 175)))  # result cell 1

# --- A file that is no picture: a message, and the history stays as it was ----------------------
drop "file://$APP_CWD/kaputt.png" || fail "the main screen did not take the second drop"
wait_other_window "$TITLE" "$main" 10
sleep 0.3
key Return
wait_window_gone "$WIN_ID"
sleep 0.5
[ "$(view_centre refused)" = "#00C000" ] || fail "an unreadable drop changed the view"
[ "$(pixel "$SHOT" $((wx + 765)) $((wy + 175)))" = "$thumb" ] || fail "an unreadable drop changed the results"

# --- Dropped on a filter dialog: ignored, also after the dialog ----------------------------------
move_to 50 234
sleep 0.5
click 50 234  # the swirl dialog
sleep 1.5
drop "file://$APP_CWD/picture.png" || fail "the dialog window refused the drop outright"
sleep 0.5
xdotool search --onlyvisible --name "$(title_regex "$TITLE")" | grep -vqx "$main" &&
  fail "a drop on the dialog opened a message"
move_to 400 580
key Escape
sleep 1
[ "$(view_centre after-dialog)" = "#00C000" ] || fail "a drop on the dialog loaded the picture"

close_window "$main"
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "close request ended with status $EXIT_STATUS"
echo "desktop: ok"
