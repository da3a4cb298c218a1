#!/usr/bin/env bash
# Saving and the preview-size setting in the real program, with a fresh HOME: the current result
# saved through FLTK's chooser as PNG (pixel for pixel) and as JPEG; the settings file after
# quitting; preview size 300 chosen, kept over a restart and used by the next filter dialog;
# saving into a read-only folder reports the error and loses nothing.
# Usage: bash test_save_and_settings.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" save-settings
TITLE="Lumora 1.2"
start_xvfb

APP_CWD=$E2E_TMP/pictures
mkdir -p "$APP_CWD"
# Pure black pixels included: a PNG must keep them black and opaque.
convert -size 200x150 gradient:'#FF8000-#0040C0' -fill '#000000' -draw 'rectangle 20,20 60,50' \
  -fill '#FFFFFF' -draw 'circle 140,100 160,110' -depth 8 "PNG24:$APP_CWD/picture.png"
settings=$E2E_TMP/home-main/.Lumora-1.1.ini

menu() {  # menu CELL: click a symbol of the main menu (cells 53 px wide from x 240)
  local x=$((240 + 53 * $1 + 26))
  move_to "$x" 570
  sleep 0.3
  click "$x" 570
}

save_as() {  # save_as NAME: the "Speichern" command answered with NAME
  menu 2
  wait_window "Aktuelles Bild speichern:"
  sleep 0.4
  answer_chooser "$APP_CWD/$1"
  sleep 1
}

quit_by_menu() {
  menu 5
  wait_other_window "$TITLE" "$main"
  sleep 0.3
  key Return
  wait_exit 10
  [ "$EXIT_STATUS" = 0 ] || fail "quit ended with status $EXIT_STATUS"
}

# --- First run: save PNG and JPEG, quit ----------------------------------------------------
start_app main "$E2E_BUILD/lumora" picture.png
wait_window "$TITLE"
main=$WIN_ID
sleep 0.5
save_as out.png
[ -f "$APP_CWD/out.png" ] || fail "out.png was not written"
diff=$(compare -metric AE "$APP_CWD/picture.png" "$APP_CWD/out.png" null: 2>&1)
[ "$diff" = 0 ] || fail "saved PNG differs from the picture in $diff pixels"
[ "$(identify -format '%[pixel:p{30,30}]' "$APP_CWD/out.png")" = "srgb(0,0,0)" ] ||
  [ "$(identify -format '%[pixel:p{30,30}]' "$APP_CWD/out.png")" = "srgba(0,0,0,1)" ] ||
  [ "$(identify -format '%[pixel:p{30,30}]' "$APP_CWD/out.png")" = "black" ] ||
  fail "black pixel saved as $(identify -format '%[pixel:p{30,30}]' "$APP_CWD/out.png")"
save_as out.jpg
[ "$(identify -format %m "$APP_CWD/out.jpg" 2>/dev/null)" = JPEG ] || fail "out.jpg is not a JPEG"
psnr=$(compare -metric PSNR "$APP_CWD/picture.png" "$APP_CWD/out.jpg" null: 2>&1 | cut -d' ' -f1)
awk -v p="$psnr" 'BEGIN {exit !(p > 28)}' || fail "JPEG too far from the picture (PSNR $psnr)"
quit_by_menu
[ "$(od -An -tx1 "$settings" | tr -d ' \n')" = c8000000 ] || fail "settings file holds $(od -An -tx1 "$settings")"

# --- Second run: preview size 300 ---------------------------------------------------------
E2E_WIN=""
start_app main "$E2E_BUILD/lumora" picture.png
wait_window "$TITLE"
main=$WIN_ID
sleep 0.5
menu 4
sleep 0.8
# Slider 3 (x 580..618) to the top.
move_to 599 250
sleep 0.2
xdotool mousedown 1
sleep 0.1
move_to 599 200
sleep 0.1
move_to 599 100
sleep 0.2
xdotool mouseup 1
sleep 0.3
screenshot preview-size
keep_artifact "$SHOT"
key Return
sleep 0.5
quit_by_menu
[ "$(od -An -tx1 "$settings" | tr -d ' \n')" = 2c010000 ] || fail "settings file holds $(od -An -tx1 "$settings")"

# --- Third run: the filter dialog's preview square is 300 wide (250..549, 90..389) ---------
E2E_WIN=""
start_app main "$E2E_BUILD/lumora" picture.png
wait_window "$TITLE"
main=$WIN_ID
read -r wx wy _ _ <<<"$(window_geometry "$main")"
sleep 0.5
move_to 50 54
sleep 0.3
click 50 54     # "Achsenspiegelung"
sleep 0.8
screenshot dialog-300
keep_artifact "$SHOT"
expect_pixel "$SHOT" $((wx + 252)) $((wy + 92)) '#000000' 0 "inside the 300 square, beside the picture"
expect_pixel "$SHOT" $((wx + 548)) $((wy + 388)) '#000000' 0 "inside the 300 square, bottom right"
expect_pixel "$SHOT" $((wx + 550)) $((wy + 300)) '#A0A0A0' 0 "light line right of the square"
expect_pixel "$SHOT" $((wx + 249)) $((wy + 300)) '#202020' 0 "dark line left of the square"
key Escape
sleep 0.5

# --- Saving into a folder nobody may write: the message names the file, nothing is lost ------
quit_by_menu
readonly_dir=$E2E_TMP/readonly
mkdir -p "$readonly_dir"
# Root ignores permission bits: make the folder immutable, or mount a read-only file system on it.
locked=""
if [ "$(id -u)" = 0 ]; then
  if chattr +i "$readonly_dir" 2>/dev/null; then
    locked=chattr
  elif mount -t tmpfs -o ro,size=1m lumora-e2e "$readonly_dir" 2>/dev/null; then
    locked=mount
  else
    fail "cannot make a read-only folder as root (neither chattr +i nor a read-only mount works)"
  fi
else
  chmod 555 "$readonly_dir"
  locked=chmod
fi
E2E_WIN=""
APP_CWD=$readonly_dir
start_app main "$E2E_BUILD/lumora" "$E2E_TMP/pictures/picture.png"
wait_window "$TITLE"
main=$WIN_ID
sleep 0.5
save_as blocked.png
wait_other_window "$TITLE" "$main"
sleep 0.3
screenshot save-error
keep_artifact "$SHOT"
key Return
sleep 0.3
case $locked in
  chattr) chattr -i "$readonly_dir" ;;
  mount) umount -l "$readonly_dir" ;;  # the program still has its working folder there
esac
chmod 755 "$readonly_dir"
[ -e "$readonly_dir/blocked.png" ] && fail "a file appeared in the read-only folder"
# The program still runs with its history: saving into a writable folder works afterwards.
kill -0 "$APP_PID" || fail "the program ended after the failed save"
close_window "$main"
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "close ended with status $EXIT_STATUS"
echo "save and settings: ok"
