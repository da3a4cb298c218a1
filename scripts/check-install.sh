#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a user's system would get: both
# programs, the desktop entry (valid), the icon, the manual page (it renders), and that the
# installed lumora-batch runs.  scripts/check-install.sh [BUILD-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install check: $*" >&2; exit 1; }
for f in bin/lumora bin/lumora-batch share/applications/lumora.desktop \
         share/icons/hicolor/48x48/apps/lumora.png share/icons/hicolor/256x256/apps/lumora.png \
         share/man/man1/lumora-batch.1; do
  [ -s "$prefix/$f" ] || fail "$f is missing"
done
[ -x "$prefix/bin/lumora" ] && [ -x "$prefix/bin/lumora-batch" ] || fail "the programs are not executable"
desktop-file-validate "$prefix/share/applications/lumora.desktop" || fail "the desktop entry is not valid"
grep -q '^MimeType=.*image/jpeg' "$prefix/share/applications/lumora.desktop" || fail "no picture MIME types"
page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/lumora-batch.1" 2>&1) || fail "man cannot render the page"
grep -q -- '--recipe' <<<"$page" || fail "the rendered manual page lacks --recipe"
grep -qi 'warning' <<<"$page" && fail "man warned: $page"
# Read whole before it is searched: grep -q stops at the first match, and the program writing
# the rest would end on a broken pipe.
help=$("$prefix/bin/lumora-batch" --help) || fail "the installed lumora-batch --help failed"
grep -q -- '--contact-sheet' <<<"$help" || fail "the installed lumora-batch --help lacks --contact-sheet"
echo "install check passed"
