# Helpers for the scripts that drive orvane on a virtual X display with
# openbox and xdotool; sourced after the script has set $check (its name
# in messages) and $work (its temporary folder). $pid is the running
# program, $main its main window.

pid=
wm=
main=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; [ -z "$wm" ] || kill "$wm" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$XDG_CONFIG_HOME/Zentrivo"

fail() {
  echo "$check check: $*" >&2
  [ -f "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr" >&2
  exit 1
}

start_wm() {
  # A window mapped while openbox was still starting stayed unmapped for
  # good (a fast release build met it now and then), so the program starts
  # only once openbox has taken the screen.
  openbox >/dev/null 2>&1 &
  wm=$!
  wait_until "openbox did not take the screen" wm_ready
}

# Tries "$2 ..." every tenth of a second for up to 10 s; fails with $1.
wait_until() {
  message=$1
  shift
  i=0
  until "$@" >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -le 100 ] || fail "$message within 10 s"
    sleep 0.1
  done
}

# Whether a window manager has announced itself on the root window.
wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# The terms of use were accepted before.
accepted_terms() {
  printf '{"disclaimer_version": 1}\n' >"$XDG_CONFIG_HOME/Zentrivo/info.json"
}

start() {
  "$orvane" "$@" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
}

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

# Waits up to 10 s for the window titled $1 and gives it the keyboard.
activate() {
  id=$(window "$1" 100)
  [ -n "$id" ] || fail "no window \"$1\""
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  echo "$id"
}

# Waits up to 5 s for the window titled $1 to go.
gone() {
  i=0
  while [ -n "$(window "$1" 1)" ]; do
    i=$((i + 1))
    [ $i -le 50 ] || fail "\"$1\" did not close"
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

# The number of visible windows of the program.
window_count() {
  xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l
}

# Whether the program shows $1 windows within $2 tenths of a second: a
# closing dialog can stay mapped a moment on a loaded machine.
shows_windows() {
  i=0
  while [ $i -lt "$2" ]; do
    [ "$(window_count)" -eq "$1" ] && return 0
    i=$((i + 1))
    sleep 0.1
  done
  return 1
}

# Types $1 into the worksheet at the window position $2 $3 through the
# input popup, which Return closes.
type_line() {
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  xdotool mousemove --window "$main" "$2" "$3" click 1
  sleep 0.5
  xdotool type --delay 100 "$1"
  sleep 0.5
  xdotool key Return
}

# Types a path into the file dialog titled $1 and accepts it.
choose_file() {
  dialog=$(activate "$1")
  xdotool type --delay 20 "$2"
  xdotool key Return
  gone "$1"
}

# Closes the main window as its frame's button does. On a loaded machine the
# key can reach the window before it has the keyboard, so it is sent again
# when, after 5 s, neither the quit question came nor the program ended
# (three tries were once not enough with four sanitized programs on two
# cores).
close_main() {
  for attempt in 1 2 3 4 5; do
    xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers alt+F4
    i=0
    while [ $i -lt 50 ]; do
      kill -0 "$pid" 2>/dev/null || return 0
      [ -n "$(window '確認メッセージ' 1)" ] && return 0
      i=$((i + 1))
    done
  done
}

# Waits for the program to end by itself, with exit code 0, for up to 60 s:
# the sanitized build once took over 10 s to end on a loaded two-core
# machine.
ended() {
  i=0
  while kill -0 "$pid" 2>/dev/null; do
    i=$((i + 1))
    [ $i -le 600 ] || fail "the program did not end"
    sleep 0.1
  done
  code=0
  wait "$pid" || code=$?
  pid=
  [ "$code" -eq 0 ] || fail "exit code $code"
}

# The bands of rows of $1 below row $2 that hold dark ink (every colour
# channel under half: black and grey text, not the red caret nor a light
# background), one "top bottom left right" line each, top to bottom, in
# the picture's coordinates.
ink_bands() {
  h=$(identify -format %h "$1")
  # How much of each row is ink; runs of inked rows are the bands.
  convert "$1" -crop "+0+$2" +repage -separate -evaluate-sequence max \
          -threshold 50% -negate -write "$work/ink.miff" -scale "1x$((h - $2))!" \
          -depth 16 -compress none pgm:- | tr -s ' \n' '\n\n' | grep . | tail -n +5 | awk '
    { y = NR - 1 }
    $1 > 0 && start == "" { start = y }
    $1 == 0 && start != "" { print start, y - 1; start = "" }
    END { if (start != "") print start, NR - 1 }' |
  while read -r first last; do
    # The band's inked columns: the box that trimming leaves.
    box=$(convert "$work/ink.miff" -crop "x$((last - first + 1))+0+$first" +repage \
                  -format %@ info:)
    echo "$box" | tr 'x+' '  ' |
      awk -v t=$((first + $2)) -v b=$((last + $2)) '{ print t, b, $3, $3 + $1 - 1 }'
  done
}

# How many pixels of $1 in the rows $2 to $3 are plainly red.
red_pixels() {
  convert "$1" -crop "x$(($3 - $2 + 1))+0+$2" +repage \
          -fx 'r - max(g, b) > 0.3 ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:
}
