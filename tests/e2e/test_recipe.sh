#!/usr/bin/env bash
# A recipe from the real program: the default picture swirled twice in the window (once with a
# dragged slider, once at the start values), saved through the file chooser; lumora-batch
# --recipe on the original then gives the same pixels. Also keeps the README's screenshots of the
# main screen and of a filter dialog current (docs/screenshots, written only when they change).
# Usage: bash test_recipe.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" recipe
TITLE="Lumora 1.2"
start_xvfb

APP_CWD=$E2E_TMP/pictures
mkdir -p "$APP_CWD"
cp "$E2E_BUILD/Vorlage.jpg" "$APP_CWD/Vorlage.jpg"

# window_shot NAME: the window alone, without the dates ImageMagick would write into the file.
window_shot() {
  screenshot "$1"
  convert "$SHOT" -crop "800x600+$wx+$wy" +repage -strip -define png:compression-level=9 "PNG24:$E2E_TMP/$1-window.png" ||
    fail "cannot crop the screenshot"
  mkdir -p "$E2E_BUILD/screenshots"
  cp "$E2E_TMP/$1-window.png" "$E2E_BUILD/screenshots/$1.png"
}

start_app main "$E2E_BUILD/lumora" Vorlage.jpg
wait_window "$TITLE"
main=$WIN_ID
read -r wx wy _ _ <<<"$(window_geometry "$main")"
sleep 0.5

# "Wirbelverzerrung" is cell 5 of the filter list; slider 3 (x 580..618) dragged up.
move_to 50 234
sleep 0.3
click 50 234
sleep 0.8
move_to 599 200
sleep 0.2
xdotool mousedown 1
sleep 0.1
move_to 599 180
sleep 0.1
move_to 599 150
sleep 0.2
xdotool mouseup 1
sleep 0.5
window_shot filter-dialog
key Return
sleep 1.5
# The second swirl works on the first one's result, at the start values.
move_to 50 234
sleep 0.3
click 50 234
sleep 0.8
key Return
sleep 1.5
move_to 400 300
sleep 0.8
window_shot main-screen

move_to 373 570
sleep 0.3
click 373 570   # "Speichern"
wait_window "Aktuelles Bild speichern:"
sleep 0.5
answer_chooser saved.png
sleep 1
[ -f "$APP_CWD/saved.png" ] || fail "the chooser did not save saved.png"
close_window "$main"
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "close ended with status $EXIT_STATUS"

recipe=$(identify -format '%[lumora-recipe]' "$APP_CWD/saved.png")
grep -Eq '^picture width=[0-9]+ height=[0-9]+ \| swirl .* \| swirl ' <<<"$recipe" ||
  fail "the saved picture carries the recipe '$recipe'"
"$E2E_BUILD/lumora-batch" --recipe "$APP_CWD/saved.png" "$APP_CWD/Vorlage.jpg" "$APP_CWD/replay.png" ||
  fail "lumora-batch --recipe failed"
diff=$(compare -metric AE "$APP_CWD/saved.png" "$APP_CWD/replay.png" null: 2>&1)
[ "$diff" = 0 ] || fail "the window's result and the replayed recipe differ in $diff pixels"

# The README shows these; a changed look shows up as a changed file.
if [ -w "$E2E_SOURCE/docs/screenshots" ] || mkdir -p "$E2E_SOURCE/docs/screenshots" 2>/dev/null; then
  for name in main-screen filter-dialog; do
    cmp -s "$E2E_TMP/$name-window.png" "$E2E_SOURCE/docs/screenshots/$name.png" ||
      cp "$E2E_TMP/$name-window.png" "$E2E_SOURCE/docs/screenshots/$name.png" 2>/dev/null || true
  done
fi
echo "recipe: ok"
