#!/usr/bin/env bash
# The axis, two-axes and concentric distortion dialogs in the real program: each opened from the
# filter list, its help page shown and ended, then Escape leaves it without a result; finally the
# concentric dialog with Tangens chosen applies, and its result equals lumora-batch's.
# Usage: bash test_wave_dialogs.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" wave-dialogs
TITLE="Lumora 1.2"
start_xvfb

make_dialog_picture

start_main picture.png
sleep 0.5
screenshot main
frame_cell1=$(pixel "$SHOT" $((wx + 765)) $((wy + 175)))

# open_cell Y NAME: clicks the filter-list cell at height Y, shows the dialog and its help page.
open_cell() {
  move_to 50 "$1"
  sleep 0.3
  click 50 "$1"
  sleep 0.8
  screenshot "$2"
  keep_artifact "$SHOT"
  click 310 497  # help
  sleep 0.5
  screenshot "$2-help"
  keep_artifact "$SHOT"
  [ "$(pixel "$SHOT" $((wx + 100)) $((wy + 100)))" != "$(pixel "$E2E_TMP/$2.png" $((wx + 100)) $((wy + 100)))" ] ||
    fail "$2: no help page"
  key Escape  # ends only the help
  sleep 0.3
}

for cell in "138 axis" "170 two-axes"; do
  read -r y name <<<"$cell"
  open_cell "$y" "$name"
  key Escape
  sleep 0.5
done
open_cell 202 concentric
click 450 39  # Tangens
sleep 0.5
screenshot concentric-tangent
keep_artifact "$SHOT"
key Return
sleep 1.5
screenshot applied
[ "$(pixel "$SHOT" $((wx + 765)) $((wy + 175)))" != "$frame_cell1" ] || fail "no new thumbnail in the result list"

move_to 373 570
sleep 0.3
click 373 570   # "Speichern"
wait_window "Aktuelles Bild speichern:"
sleep 0.5
answer_chooser gui.png
sleep 1
[ -f "$APP_CWD/gui.png" ] || fail "the chooser did not save gui.png"
"$E2E_BUILD/lumora-batch" concentric wave=tangent "$APP_CWD/picture.png" "$APP_CWD/batch.png" ||
  fail "lumora-batch failed"
diff=$(compare -metric AE "$APP_CWD/gui.png" "$APP_CWD/batch.png" null: 2>&1)
[ "$diff" = 0 ] || fail "the dialog's result and lumora-batch's differ in $diff pixels"
close_window "$main"
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "close ended with status $EXIT_STATUS"
echo "wave dialogs: ok"
