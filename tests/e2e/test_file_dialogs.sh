#!/usr/bin/env bash
# The file chooser and the message boxes as a user meets them, with a fresh HOME: a full path
# typed into the emptied name field comes out exactly as typed; the chooser opens in the
# picture's folder and then in the folder last used; chooser, quit question and a save error
# for a very long name are centred on the window; FLTK leaves nothing in the home folder but the
# program's settings file.
# Usage: bash test_file_dialogs.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" file-dialogs
TITLE="Lumora 1.2"
start_xvfb

pictures=$E2E_TMP/pictures
mkdir -p "$pictures" "$E2E_TMP/a"
convert -size 200x150 gradient:'#FF8000-#0040C0' "$pictures/picture.png"

menu() {  # menu CELL: click a symbol of the main menu (cells 53 px wide from x 240)
  local x=$((240 + 53 * $1 + 26))
  move_to "$x" 570
  sleep 0.3
  click "$x" 570
}

# expect_centred ID WHAT: the window lies inside the main window, centred on it to a pixel.
expect_centred() {
  local x y w h
  read -r x y w h <<<"$(window_geometry "$1")"
  ((x >= wx && y >= wy && x + w <= wx + 800 && y + h <= wy + 600)) ||
    fail "$2 at ${x},${y} ${w}x${h} is not inside the window at ${wx},${wy}"
  local dx=$((2 * x + w - 2 * wx - 800)) dy=$((2 * y + h - 2 * wy - 600))
  ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)) || fail "$2 is off the window's centre by $dx/2, $dy/2"
}

save_typing() {  # save_typing TEXT: "Speichern", the name field emptied, TEXT typed, Enter
  menu 2
  wait_window "Aktuelles Bild speichern:"
  chooser=$WIN_ID
  sleep 0.4
  xdotool key ctrl+a BackSpace
  type_text "$1"
  sleep 0.2
  key Return
  wait_window_gone "$chooser"
  sleep 0.5
}

# Started from another folder: the chooser must still open where the picture lies.
start_app main "$E2E_BUILD/lumora" "$pictures/picture.png"
wait_window "$TITLE"
main=$WIN_ID
read -r wx wy _ _ <<<"$(window_geometry "$main")"
sleep 0.5
[ -z "$(ls -A "$E2E_TMP/home-main")" ] || fail "start-up wrote into the home folder: $(ls -A "$E2E_TMP/home-main")"

# A relative name lands in the picture's folder.
menu 2
wait_window "Aktuelles Bild speichern:"
chooser=$WIN_ID
sleep 0.4
expect_centred "$chooser" "the file chooser"
screenshot chooser
keep_artifact "$SHOT"
xdotool key ctrl+a BackSpace
type_text "relativ.png"
key Return
wait_window_gone "$chooser"
sleep 0.5
[ -f "$pictures/relativ.png" ] || fail "a relative name was not saved in the picture's folder"

# A full path typed into the emptied field, slash first, is taken exactly as typed.
save_typing "$E2E_TMP/a/bild.png"
[ -f "$E2E_TMP/a/bild.png" ] || fail "the typed path $E2E_TMP/a/bild.png was not written"
[ "$(find "$E2E_TMP" -name 'bild.png*' | wc -l)" = 1 ] || fail "other files: $(find "$E2E_TMP" -name 'bild.png*')"

# The next chooser opens in the folder last used.
save_typing "zwei.png"
[ -f "$E2E_TMP/a/zwei.png" ] || fail "the chooser did not open in the folder last used"

# A save that fails for a name of 250 bytes: the message box breaks the long path into lines and
# stays on the window, its OK button within reach.
long_name=$(printf 'x%.0s' $(seq 1 246)).png
save_typing "$E2E_TMP/fehlt/$long_name"
wait_other_window "$TITLE" "$main"
expect_centred "$WIN_ID" "the save error for a long name"
screenshot long-name-error
keep_artifact "$SHOT"
key Return
wait_window_gone "$WIN_ID"

# Loading: a typed path to no file is refused with a message and the chooser comes back; a typed
# path to a picture loads it into the second result cell.
screenshot before-load
cell1=$(pixel "$SHOT" $((wx + 765)) $((wy + 175)))
menu 0
wait_window "Neues Bild laden:"
chooser=$WIN_ID
sleep 0.4
xdotool key ctrl+a BackSpace
type_text "$E2E_TMP/a/fehlt.png"
key Return
wait_window_gone "$chooser"
wait_other_window "$TITLE" "$main"
expect_centred "$WIN_ID" "the missing-file message"
screenshot missing-file
keep_artifact "$SHOT"
key Return
wait_window "Neues Bild laden:"
sleep 0.4
xdotool key ctrl+a BackSpace
type_text "$E2E_TMP/a/bild.png"
key Return
sleep 1.5
screenshot loaded
[ "$(pixel "$SHOT" $((wx + 765)) $((wy + 175)))" != "$cell1" ] || fail "the typed picture was not loaded"

# The quit question is centred on the window; yes ends the program.
move_to 400 300
key Escape
wait_other_window "$TITLE" "$main"
expect_centred "$WIN_ID" "the quit question"
screenshot quit-question
keep_artifact "$SHOT"
key Return
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "quit ended with status $EXIT_STATUS"
[ "$(ls -A "$E2E_TMP/home-main")" = .Lumora-1.1.ini ] ||
  fail "the home folder holds: $(ls -A "$E2E_TMP/home-main")"
echo "file dialogs: ok"
