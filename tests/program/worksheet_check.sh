#!/bin/sh
# The worksheet inside the program, driven by xdotool on a virtual X display
# with openbox: a line typed into the main window marks the document
# modified and its answer is painted below it, narrower than the line
# (screenshot kept), Ctrl+S writes the line, Ctrl+G opens a graph
# window stored with the document (Ctrl+S in it saves), and the program
# ends with exit code 0.
#
#   worksheet_check.sh ORVANE SCREENSHOT_DIR
set -eu

orvane=$1
shots=$2
check=worksheet
work=$(mktemp -d /tmp/orvane_worksheet_XXXXXX)
. "$(dirname "$0")/lib.sh"
accepted_terms
start_wm

# The values of a grey picture, one a line, without the plain PGM header
# (P2, width, height, maximum).
grey_values() {
  convert "$1" -depth 16 -compress none pgm:- | tr -s ' \n' '\n\n' | grep . | tail -n +5
}

# The bands of rows holding ink in $2 that $1 has not, as "first last
# width" lines from the top (width: from the band's leftmost to its
# rightmost inked column).
new_ink_bands() {
  convert \( "$2" -colorspace gray -threshold 50% -negate \) \
          \( "$1" -colorspace gray -threshold 50% \) \
          -compose multiply -composite "$work/ink.png"
  w=$(identify -format %w "$work/ink.png")
  h=$(identify -format %h "$work/ink.png")
  # How much of each row is ink; runs of inked rows are the bands.
  convert "$work/ink.png" -scale "1x$h!" "$work/rows.pgm"
  grey_values "$work/rows.pgm" | awk '
    { y = NR - 1 }
    $1 > 0 && start == "" { start = y }
    $1 == 0 && start != "" { print start, y - 1; start = "" }
    END { if (start != "") print start, NR - 1 }' |
  while read -r first last; do
    convert "$work/ink.png" -crop "${w}x$((last - first + 1))+0+$first" +repage \
            -scale "${w}x1!" "$work/cols.pgm"
    width=$(grey_values "$work/cols.pgm" |
            awk '$1 > 0 { if (l == "") l = NR; r = NR } END { print r - l + 1 }')
    echo "$first $last $width"
  done
}

# An empty file is a new document with a path.
: >"$work/a.vexil"
start "$work/a.vexil"
main=$(window 'Zentrivo - a.vexil' 100)
[ -n "$main" ] || fail "no window titled after a.vexil"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool mousemove --window "$main" 300 200 click 1

# A line typed into the worksheet (through the input popup, which Return
# closes): the document is modified.
sleep 1
import -window "$main" "$work/empty.png"
xdotool type --delay 200 '1+2'
sleep 2
xdotool key Return
sleep 1
title_is 'Zentrivo - * a.vexil' 150 || fail "typing did not mark the document modified"

# The answer arrives on its own: below the line a second band of ink, far
# narrower than the line itself (one digit against "1 + 2").
i=0
while :; do
  import -window "$main" "$work/now.png"
  new_ink_bands "$work/empty.png" "$work/now.png" >"$work/found"
  if [ "$(wc -l <"$work/found")" -ge 2 ]; then
    line_width=$(sed -n 1p "$work/found" | cut -d' ' -f3)
    answer_width=$(sed -n 2p "$work/found" | cut -d' ' -f3)
    [ $((answer_width * 3)) -lt "$line_width" ] && break
  fi
  i=$((i + 1))
  [ $i -le 60 ] || fail "no answer below the line; ink bands (top bottom width): $(cat "$work/found")"
  sleep 0.5
done
cp "$work/now.png" "$shots/worksheet.png"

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
close_main
ended
