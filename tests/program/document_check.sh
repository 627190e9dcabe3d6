#!/bin/sh
# The document commands in the program, driven by xdotool on a virtual X
# display with openbox: the titles of a new document through an edit and
# Save As, the quit question with the file's name on a second line, and
# Open from a pristine new document, which builds the opened one in the
# same window with its stored graph and approximation windows.
#
#   document_check.sh ORVANE RICH_DOCUMENT SCREENSHOT_DIR
set -eu

orvane=$1
rich=$2
shots=$3
check=document
work=$(mktemp -d /tmp/orvane_document_XXXXXX)
. "$(dirname "$0")/lib.sh"
accepted_terms
start_wm

# The quit question's box, as "width height text_lines": the lines of
# dark ink right of its icon and above its buttons.
quit_question() {
  box=$(activate '確認メッセージ')
  sleep 0.5
  import -window "$box" "$work/box.png"
  w=$(identify -format %w "$work/box.png")
  h=$(identify -format %h "$work/box.png")
  convert "$work/box.png" -crop "$((w - 50))x$((h - 45))+50+0" +repage "$work/text.png"
  echo "$w $h $(ink_bands "$work/text.png" 0 | wc -l)"
}

# A new document: "Zentrivo", and "Zentrivo - *" once edited.
start
main=$(window 'Zentrivo' 150)
[ -n "$main" ] || fail "no main window"
type_line '1+2' 300 200
title_is 'Zentrivo - *' 150 || fail "an edit did not mark the new document"

# Quitting asks first; a document without a path is not named. Escape
# keeps the program running with its edit.
close_main
set -- $(quit_question)
[ $# -eq 3 ] || fail "no quit question after closing the new document"
[ "$3" -eq 1 ] || fail "the question for a new document has $3 lines of text"
unnamed_width=$1 unnamed_height=$2
xdotool key Escape
gone '確認メッセージ'
kill -0 "$pid" 2>/dev/null || fail "Cancel ended the program"
title_is 'Zentrivo - *' 10 || fail "Cancel changed the title"

# Save As names the document and clears the mark.
name=quit_question_names_this_document_on_its_second_line.vexil
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+shift+s
choose_file '名前を付けて保存' "$work/$name"
title_is "Zentrivo - $name" 150 || fail "Save As did not name the document"
grep -q '"expr": "(+ 1 2)"' "$work/$name" || fail "saved: $(cat "$work/$name")"

# An edit marks it; the quit question names the file on a second line,
# which is wider than the question; Return saves and ends the program.
type_line '3' 300 120
title_is "Zentrivo - * $name" 150 || fail "an edit did not mark the saved document"
close_main
set -- $(quit_question)
[ $# -eq 3 ] || fail "no quit question after closing $name"
cp "$work/box.png" "$shots/quit_question.png"
[ "$3" -eq 2 ] || fail "the question for $name has $3 lines of text"
[ "$1" -gt "$unnamed_width" ] && [ "$2" -gt "$unnamed_height" ] ||
  fail "the question for $name ($1 x $2) is not larger than without a name ($unnamed_width x $unnamed_height)"
xdotool key Return
ended
grep -q '"expr": "(+ 1 (\* 2 3))"' "$work/$name" || fail "saved on quit: $(cat "$work/$name")"

# Open from a pristine new document: the same window, the same program,
# now the opened document with its graph and approximation windows.
cp "$rich" "$work/rich.vexil"
start
main=$(window 'Zentrivo' 150)
[ -n "$main" ] || fail "no main window for Open"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+o
choose_file '開く' "$work/rich.vexil"
title_is 'Zentrivo - rich.vexil' 150 || fail "Open did not open in place"
[ -n "$(window '函数グラフ' 100)" ] || fail "no graph window after Open"
[ -n "$(window '近似' 100)" ] || fail "no approximation window after Open"
shows_windows 3 50 || fail "after Open the program shows $(window_count) windows"
[ "$(xdotool search --onlyvisible --name '^Zentrivo' 2>/dev/null | wc -l)" -eq 1 ] ||
  fail "a second copy of the program opened the document"
sleep 1
import -window root "$shots/open_in_place.png"

# Their settings are the stored ones: saved again after an edit of the
# worksheet, both lists are written as they were read.
type_line '7' 300 400
title_is 'Zentrivo - * rich.vexil' 150 || fail "an edit did not mark rich.vexil"
xdotool key --clearmodifiers ctrl+s
title_is 'Zentrivo - rich.vexil' 150 || fail "Ctrl+S did not clear the mark of rich.vexil"
sed -n '/"approx_list"/,$p' "$rich" >"$work/stored"
sed -n '/"approx_list"/,$p' "$work/rich.vexil" >"$work/saved"
[ -s "$work/stored" ] || fail "no approximation list in $rich"
cmp -s "$work/stored" "$work/saved" || fail "the tool windows changed: $(diff "$work/stored" "$work/saved")"
close_main
ended
