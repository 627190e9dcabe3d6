#!/bin/sh
# The worksheet inside the program, driven by xdotool on a virtual X display
# with openbox: a line typed into the main window marks the document
# modified (screenshot kept), Ctrl+S writes the line, Ctrl+G opens a graph
# window stored with the document (Ctrl+S in it saves), and the program
# ends with exit code 0.
#
#   worksheet_check.sh ORVANE SCREENSHOT_DIR
set -eu

orvane=$1
shots=$2
work=$(mktemp -d /tmp/orvane_worksheet_XXXXXX)
pid=
wm=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; [ -z "$wm" ] || kill "$wm" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
# The terms of use were accepted before.
mkdir -p "$XDG_CONFIG_HOME/Zentrivo"
printf '{"disclaimer_version": 1}\n' >"$XDG_CONFIG_HOME/Zentrivo/info.json"

fail() {
  echo "worksheet check: $*" >&2
  [ -f "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr" >&2
  exit 1
}

openbox >/dev/null 2>&1 &
wm=$!

# The id of the visible window whose title is exactly $1, waiting up to
# $2 tenths of a second; empty when none came.
window() {
  i=0
  while [ $i -lt "$2" ]; do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    i=$((i + 1))
    sleep 0.1
  done
}

# Waits up to $2 tenths of a second for the main window's title to be $1
# (as the window manager shows it: the old-style name may lag behind).
title_is() {
  i=0
  while [ $i -lt "$2" ]; do
    [ "$(xdotool getwindowname "$main" 2>/dev/null || true)" = "$1" ] && return 0
    i=$((i + 1))
    sleep 0.1
  done
  echo "title: $(xdotool getwindowname "$main" 2>/dev/null || true)" >&2
  return 1
}

# An empty file is a new document with a path.
: >"$work/a.vexil"
"$orvane" "$work/a.vexil" >"$work/stdout" 2>"$work/stderr" &
pid=$!
main=$(window 'Zentrivo - a.vexil' 100)
[ -n "$main" ] || fail "no window titled after a.vexil"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool mousemove --window "$main" 300 200 click 1

# A line typed into the worksheet (through the input popup, which Return
# closes): the document is modified.
sleep 1
xdotool type --delay 200 '1+2'
sleep 2
xdotool key Return
sleep 1
title_is 'Zentrivo - * a.vexil' 150 || fail "typing did not mark the document modified"

sleep 1
import -window "$main" "$shots/worksheet.png"

# Ctrl+S writes the line and clears the mark.
xdotool key --clearmodifiers ctrl+s
title_is 'Zentrivo - a.vexil' 150 || fail "Ctrl+S did not clear the mark"
grep -q '"expr": "(+ 1 2)"' "$work/a.vexil" || fail "saved file: $(cat "$work/a.vexil")"

# Ctrl+G: a graph window, kept in the document.
before=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
xdotool key --clearmodifiers ctrl+g
i=0
while [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -le "$before" ]; do
  i=$((i + 1))
  [ $i -le 100 ] || fail "Ctrl+G opened no window"
  sleep 0.1
done
title_is 'Zentrivo - * a.vexil' 150 || fail "the graph window did not mark the document"
# Ctrl+S typed in the graph window saves the document too.
sleep 1
xdotool key --clearmodifiers ctrl+s
title_is 'Zentrivo - a.vexil' 150 || fail "the second Ctrl+S did not clear the mark"
grep -q '"graph_list"' "$work/a.vexil" || fail "no graph stored: $(cat "$work/a.vexil")"

# Closing the saved document ends the program with exit code 0.
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
i=0
while kill -0 "$pid" 2>/dev/null; do
  i=$((i + 1))
  [ $i -le 100 ] || fail "the program did not end after closing its window"
  sleep 0.1
done
code=0
wait "$pid" || code=$?
pid=
[ "$code" -eq 0 ] || fail "exit code $code"
