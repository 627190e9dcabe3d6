#!/bin/sh
# Starts orvane as a user would, inside a virtual X display (xvfb-run) with
# openbox, and checks with xdotool what it shows: the terms of use at the
# first start only (recorded in info.json), the window titles the command
# line gives, and exit code 0 after closing the main window.
#
#   startup_check.sh ORVANE DOCUMENT SCREENSHOT_DIR
set -eu

orvane=$1
document=$2
shots=$3
check=startup
work=$(mktemp -d /tmp/orvane_startup_XXXXXX)
. "$(dirname "$0")/lib.sh"
start_wm

# Return typed into the window (a dialog), which must then go within 10 s.
# On a loaded machine the activation can lag behind, so Return is typed
# only while the dialog holds the keyboard (never into the main window),
# and again if the dialog is still there a second later.
answer_return() {
  i=0
  while [ -n "$(window "$2" 1)" ]; do
    if [ $((i % 10)) -eq 0 ]; then
      xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
      [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$1" ] && xdotool key Return
    fi
    i=$((i + 1))
    [ $i -le 100 ] || fail "Return did not close \"$2\""
    sleep 0.1
  done
}

# Closes the main window $1 as its frame's button does and waits for the
# program to end with exit code 0.
close_and_wait() {
  main=$1
  close_main
  ended
}

# The first start: the terms of use within 10 s, recorded at once.
start
terms=$(window '利用規約・注意事項' 100)
[ -n "$terms" ] || fail "no terms-of-use window within 10 s"
main=$(window 'Zentrivo' 100)
[ -n "$main" ] || fail "no main window"
grep -q '"disclaimer_version": 1' "$work/config/Zentrivo/info.json" ||
  fail "info.json: $(cat "$work/config/Zentrivo/info.json")"
sleep 0.5
import -window root "$shots/first_start.png"
answer_return "$terms" '利用規約・注意事項'
close_and_wait "$main"

# The second start shows no terms of use.
start
main=$(window 'Zentrivo' 100)
[ -n "$main" ] || fail "no main window at the second start"
sleep 0.5
[ -z "$(window '利用規約・注意事項' 1)" ] || fail "the terms of use again"
close_and_wait "$main"

# One argument is the document, whatever it looks like.
cp "$document" "$work/a.vexil"
start "$work/a.vexil"
main=$(window 'Zentrivo - a.vexil' 100)
[ -n "$main" ] || fail "no window titled after a.vexil"
close_and_wait "$main"

# A missing file named like a toolkit option: its error box, then a new
# document.
cd "$work"
start -style
box=$(window 'エラー' 100)
[ -n "$box" ] || fail "-style: no error box for the missing file"
answer_return "$box" 'エラー'
main=$(window 'Zentrivo' 100)
[ -n "$main" ] || fail "-style: no new document"
close_and_wait "$main"

# Two arguments: a new document.
start a.vexil a.vexil
main=$(window 'Zentrivo' 100)
[ -n "$main" ] || fail "two arguments: no new document"
close_and_wait "$main"
