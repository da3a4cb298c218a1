#!/usr/bin/env bash
# The colour dialogs in the real program: the colour reduction opened from the filter list,
# reduced with Ctrl+wheel over the preview and applied, its result saved through the file chooser
# equal to lumora-batch's; the RGB permutation with its random button, help page and cancel.
# Usage: bash test_colour_dialogs.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" colour-dialogs
TITLE="Lumora 1.2"
start_xvfb

make_dialog_picture

start_main picture.png
sleep 0.5
screenshot before
before=$(pixel "$SHOT" $((wx + 400)) $((wy + 264)))

# "RGB-Permutation" is cell 11 of the filter list: the random button, the help page, cancel.
move_to 50 440
sleep 0.2
move_to 50 450
sleep 0.3
click 50 450
sleep 0.8
screenshot permutation
keep_artifact "$SHOT"
click 400 45  # random
sleep 0.3
move_to 650 320  # over the middle picker: the hover box with the colour's values
sleep 0.3
screenshot permutation-hover
keep_artifact "$SHOT"
click 310 497  # help
sleep 0.5
screenshot permutation-help
keep_artifact "$SHOT"
key Escape  # ends the help
sleep 0.3
key Escape  # cancels
sleep 0.5

# "RGB-Reduktion" is cell 12: fifteen notches of Ctrl+wheel over the preview take all three
# channels to 0.7, a band width of 77.
move_to 50 476
sleep 0.2
move_to 50 486
sleep 0.3
click 50 486
sleep 0.8
screenshot reduction
keep_artifact "$SHOT"
move_to 400 240
sleep 0.2
xdotool keydown Control_L
for _ in $(seq 15); do
  wheel_toward
  sleep 0.05
done
xdotool keyup Control_L
sleep 0.3
click 310 497  # help
sleep 0.5
screenshot reduction-help
keep_artifact "$SHOT"
key Escape
sleep 0.3
key Return
sleep 1.5
screenshot applied
[ "$(pixel "$SHOT" $((wx + 400)) $((wy + 264)))" != "$before" ] || fail "the view does not show the result"
move_to 373 570
sleep 0.3
click 373 570   # "Speichern"
wait_window "Aktuelles Bild speichern:"
sleep 0.5
answer_chooser gui.png
sleep 1
[ -f "$APP_CWD/gui.png" ] || fail "the chooser did not save gui.png"

"$E2E_BUILD/lumora-batch" color-reduction red-step=77 green-step=77 blue-step=77 \
  "$APP_CWD/picture.png" "$APP_CWD/batch.png" || fail "lumora-batch failed"
diff=$(compare -metric AE "$APP_CWD/gui.png" "$APP_CWD/batch.png" null: 2>&1)
[ "$diff" = 0 ] || fail "the dialog's result and lumora-batch's differ in $diff pixels"
close_window "$main"
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "close ended with status $EXIT_STATUS"
echo "colour dialogs: ok"
