#!/usr/bin/env bash
# The swirl dialog in the real program: opened from the filter list, a slider dragged, the help
# page shown, Enter applies; then the dialog's result at its start values, saved through the file
# chooser, equals lumora-batch's output on the same picture.
# Usage: bash test_swirl_dialog.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" swirl-dialog
TITLE="Lumora 1.2"
start_xvfb

make_dialog_picture

start_main picture.png
sleep 0.5
screenshot before
before=$(pixel "$SHOT" $((wx + 400)) $((wy + 264)))
frame_cell1=$(pixel "$SHOT" $((wx + 765)) $((wy + 175)))

# "Wirbelverzerrung" is cell 5 of the filter list.
move_to 50 234
sleep 0.3
click 50 234
sleep 0.8
screenshot dialog
keep_artifact "$SHOT"

# Slider 3 (x 580..618): drag its knob to the top for the strongest swirl.
move_to 599 200
sleep 0.2
xdotool mousedown 1
sleep 0.1
move_to 599 180
sleep 0.1
move_to 599 110
sleep 0.2
xdotool mouseup 1
sleep 0.3

click 310 497  # help
sleep 0.5
screenshot help
keep_artifact "$SHOT"
key Escape     # ends only the help
sleep 0.3
screenshot after-help
[ "$(pixel "$SHOT" $((wx + 100)) $((wy + 100)))" != "$(pixel "$E2E_TMP/help.png" $((wx + 100)) $((wy + 100)))" ] ||
  fail "the help page did not go away"
key Return
sleep 1.5
screenshot applied
keep_artifact "$SHOT"
[ "$(pixel "$SHOT" $((wx + 765)) $((wy + 175)))" != "$frame_cell1" ] || fail "no new thumbnail in the result list"
[ "$(pixel "$SHOT" $((wx + 400)) $((wy + 264)))" != "$before" ] || fail "the view does not show the result"

# Back to the picture, swirl again at the start values, save the result as gui.png.
click 770 125
sleep 0.5
move_to 50 234
sleep 0.3
click 50 234
sleep 0.8
key Return
sleep 1.5
move_to 373 570
sleep 0.3
click 373 570   # "Speichern"
wait_window "Aktuelles Bild speichern:"
sleep 0.5
answer_chooser gui.png
sleep 1
[ -f "$APP_CWD/gui.png" ] || fail "the chooser did not save gui.png"

"$E2E_BUILD/lumora-batch" swirl "$APP_CWD/picture.png" "$APP_CWD/batch.png" ||
  fail "lumora-batch failed"
diff=$(compare -metric AE "$APP_CWD/gui.png" "$APP_CWD/batch.png" null: 2>&1)
[ "$diff" = 0 ] || fail "the dialog's result and lumora-batch's differ in $diff pixels"
close_window "$main"
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "close ended with status $EXIT_STATUS"
echo "swirl dialog: ok"
