#!/usr/bin/env bash
# The pixel-manipulation and texture dialogs in the real program: pixelate chosen in the option
# bar and applied; a texture loaded from a file through the file chooser and applied. Each
# result, saved through the chooser, equals lumora-batch's output for the same settings.
# Usage: bash test_pixels_dialogs.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" pixels-dialogs
TITLE="Lumora 1.2"
start_xvfb

make_dialog_picture
convert -size 48x40 pattern:checkerboard -blur 0x1 "$APP_CWD/tex.png"

start_main picture.png
sleep 0.5

# save_as NAME: "Speichern" in the main menu, answered in the chooser.
save_as() {
  move_to 373 570
  sleep 0.3
  click 373 570
  wait_window "Aktuelles Bild speichern:"
  sleep 0.5
  answer_chooser "$1"
  sleep 1
  [ -f "$APP_CWD/$1" ] || fail "the chooser did not save $1"
}

# same_as_batch GUI_FILE ARGS...: lumora-batch ARGS on the picture gives GUI_FILE's pixels.
same_as_batch() {
  local gui=$1
  shift
  "$E2E_BUILD/lumora-batch" "$@" "$APP_CWD/picture.png" "$APP_CWD/batch.png" || fail "lumora-batch $* failed"
  local diff
  diff=$(compare -metric AE "$APP_CWD/$gui" "$APP_CWD/batch.png" null: 2>&1)
  [ "$diff" = 0 ] || fail "$gui and lumora-batch $* differ in $diff pixels"
}

# "Pixelmanipulation" is cell 7 of the filter list; "Verpixeln" the third option.
move_to 50 300
sleep 0.3
click 50 300
sleep 0.8
click 450 39
sleep 0.5
screenshot pixelate
keep_artifact "$SHOT"
key Return
sleep 1.5
save_as pixelated.png
same_as_batch pixelated.png pixel-manipulation type=pixelate

# Back to the picture; "Texturen" is cell 8, the file option the rightmost of the bar.
click 770 125
sleep 0.5
move_to 50 330
sleep 0.3
click 50 330
sleep 0.8
click 752 42
wait_window "Textur laden ..."
sleep 0.5
answer_chooser tex.png
sleep 0.8
screenshot texture
keep_artifact "$SHOT"
key Return
sleep 1.5
save_as textured.png
same_as_batch textured.png texture "file=$APP_CWD/tex.png"

close_window "$main"
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "close ended with status $EXIT_STATUS"
echo "pixels dialogs: ok"
