#!/bin/sh
# The hands-on check of the toolkit layer, run inside a virtual X display
# (xvfb-run): starts the demo program, uses it with xdotool as a person
# would (check box, spin box, combo box, a drag on the canvas, the message
# box answered with Escape, Ctrl+Q), takes a screenshot with ImageMagick
# after the drag, and compares the demo's transaction log with the lines
# expected, in order.
#
#   hands_on_check.sh DEMO SCREENSHOT_DIR
set -eu

demo=$1
shots=$2
work=$(mktemp -d /tmp/qt_hands_on_XXXXXX)
log=$work/transactions.log
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "hands-on check: $*" >&2
  [ -f "$log" ] && sed 's/^/  log: /' "$log" >&2
  exit 1
}

"$demo" "$log" >"$work/stdout" 2>"$work/stderr" &
pid=$!

# The demo writes where its controls are once its window is painted.
i=0
while [ ! -s "$log.places" ]; do
  i=$((i + 1))
  [ $i -le 100 ] || fail "the demo never showed its window"
  kill -0 "$pid" 2>/dev/null || fail "the demo ended early: $(cat "$work/stderr")"
  sleep 0.1
done
place() { awk -v n="$1" '$1 == n { print $2, $3 }' "$log.places"; }
set -- $(place canvas)
canvas_x=$1 canvas_y=$2

window=$(xdotool search --sync --name '^Zentrivo demo$' | head -n 1)
xdotool windowfocus --sync "$window"
step() { sleep 0.3; }

# The check box, then 12 typed over the spin box's 5, then the next mode.
xdotool mousemove $(place check) click 1; step
xdotool mousemove $(place size) click 1; step
xdotool key ctrl+a; step
xdotool type --delay 200 12; step
xdotool mousemove $(place mode) click 1; step
xdotool key Down; step
xdotool key Return; step

# A drag from inside the rectangle (at 20, 20 of the canvas), in two moves.
xdotool mousemove $((canvas_x + 40)) $((canvas_y + 40)) mousedown 1; step
xdotool mousemove $((canvas_x + 70)) $((canvas_y + 55)); step
xdotool mousemove $((canvas_x + 100)) $((canvas_y + 70)); step
xdotool mouseup 1; step
import -window root "$shots/hands_on.png"
pixel() { convert "$shots/hands_on.png" -format "%[hex:p{$(($1)),$(($2))}]" info:; }
# The rectangle now spans 80..140 × 50..90 of the canvas.
[ "$(pixel "canvas_x + 110" "canvas_y + 70")" = 0000FF ] || fail "no rectangle at its new place"
[ "$(pixel "canvas_x + 30" "canvas_y + 30")" = FFFFFF ] || fail "the rectangle is still at its old place"

# The question, answered with Escape.
xdotool mousemove $(place ask) click 1; step
box=$(xdotool search --sync --name '^確認$' | head -n 1)
xdotool windowfocus --sync "$box"; step
xdotool key Escape; step

# Ctrl+Q in the main window ends the program.
xdotool windowfocus --sync "$window"; step
xdotool key ctrl+q
i=0
while kill -0 "$pid" 2>/dev/null; do
  i=$((i + 1))
  [ $i -le 50 ] || fail "Ctrl+Q did not end the demo"
  sleep 0.1
done
wait "$pid" || fail "the demo failed: $(cat "$work/stderr")"
[ ! -s "$work/stdout" ] || fail "the demo wrote to standard output"

cat >"$work/expected" <<'LINES'
check true
summary true 5 exact
size 1
summary true 1 exact
size 12
summary true 12 exact
mode numeric
summary true 12 numeric
rect 20 20
rect 50 35
rect 80 50
answer CANCEL
LINES
diff -u "$work/expected" "$log" >&2 || fail "the transactions differ from those expected"
echo "hands-on check: passed"
