#!/bin/sh
# A long evaluation in the program, driven by xdotool on a virtual X
# display with openbox: Ctrl+End typed in a graph window cancels it,
# Ctrl+Home there evaluates it again, and a time limit of 1 s chosen in
# the preferences window ends the next pass with the time-out message,
# without a restart.
#
# The answer below the line is read from screenshots: "Loading..." has a
# descender (the g) that "Cancelled" lacks, and the time-out message has
# a red title where neither has red.
#
#   evaluation_check.sh ORVANE SCREENSHOT_DIR
set -eu

orvane=$1
shots=$2
check=evaluation
work=$(mktemp -d /tmp/orvane_evaluation_XXXXXX)
. "$(dirname "$0")/lib.sh"
accepted_terms
# The defaults, but a time limit far beyond the run of this script.
cat >"$XDG_CONFIG_HOME/Zentrivo/settings.json" <<'EOF'
{
	"ui_font": {
		"default": true
	},
	"math_size": 32,
	"math_spacing": 1,
	"input_size": 24,
	"msg_font": {
		"default": true
	},
	"brackets": "international",
	"timeout": {
		"enabled": true,
		"value": 900
	}
}
EOF
# The 400000th derivative of a sum of forty sines: one derivative after
# another, each as cheap as the last and with no coefficient that grows, so
# it runs for half a minute in the optimised build and far longer in the
# sanitized one, longer than each step below waits for it. (The eighth
# derivative of six nested functions, used before, takes a second in the
# optimised build, and one order more fails with the operand limit.)
cat >"$work/long.vexil" <<'EOF'
{
	"lines": [
		{
			"expr": "(diff t 400000 (+ (sin : (+ t 1)) (sin : (+ t 2)) (sin : (+ t 3)) (sin : (+ t 4)) (sin : (+ t 5)) (sin : (+ t 6)) (sin : (+ t 7)) (sin : (+ t 8)) (sin : (+ t 9)) (sin : (+ t 10)) (sin : (+ t 11)) (sin : (+ t 12)) (sin : (+ t 13)) (sin : (+ t 14)) (sin : (+ t 15)) (sin : (+ t 16)) (sin : (+ t 17)) (sin : (+ t 18)) (sin : (+ t 19)) (sin : (+ t 20)) (sin : (+ t 21)) (sin : (+ t 22)) (sin : (+ t 23)) (sin : (+ t 24)) (sin : (+ t 25)) (sin : (+ t 26)) (sin : (+ t 27)) (sin : (+ t 28)) (sin : (+ t 29)) (sin : (+ t 30)) (sin : (+ t 31)) (sin : (+ t 32)) (sin : (+ t 33)) (sin : (+ t 34)) (sin : (+ t 35)) (sin : (+ t 36)) (sin : (+ t 37)) (sin : (+ t 38)) (sin : (+ t 39)) (sin : (+ t 40))))"
		}
	]
}
EOF

# The answer below the line, as "top bottom left right red" (red: how
# many of its pixels are red), or nothing while there is none.
answer() {
  import -window "$main" "$work/now.png"
  ink_bands "$work/now.png" 30 >"$work/bands"
  band=$(sed -n 2p "$work/bands")
  [ -n "$band" ] || return 0
  set -- $band
  echo "$band $(red_pixels "$work/now.png" "$1" "$2")"
}

# Waits up to $1 half-seconds for an answer for which the awk condition
# $2 holds (fields: top bottom left right red); prints it.
await_answer() {
  i=0
  while :; do
    a=$(answer)
    if [ -n "$a" ] && echo "$a" | awk "{ exit !($2) }"; then
      echo "$a"
      return
    fi
    i=$((i + 1))
    [ $i -le "$1" ] || { echo "last answer (top bottom left right red): $a" >&2; return 1; }
    sleep 0.5
  done
}

start_wm
start "$work/long.vexil"
main=$(window 'Zentrivo - long.vexil' 150)
[ -n "$main" ] || fail "no window titled after long.vexil"

loading=$(await_answer 60 '$5 == 0') || fail "no answer while evaluating"
cp "$work/now.png" "$shots/evaluation_loading.png"
set -- $loading
load_top=$1 load_bottom=$2

# A graph window, moved off the main window so that the screenshots show
# the worksheet alone.
before=$(window_count)
xdotool key --clearmodifiers ctrl+g
i=0
while [ "$(window_count)" -le "$before" ]; do
  i=$((i + 1))
  [ $i -le 100 ] || fail "Ctrl+G opened no window"
  sleep 0.1
done
graph=$(window '函数グラフ' 100)
[ -n "$graph" ] || fail "the new window is no graph window"
xdotool windowmove --sync "$graph" 0 700 >/dev/null 2>&1 || xdotool windowmove "$graph" 0 700
xdotool windowactivate --sync "$graph" >/dev/null 2>&1 || true
sleep 0.5

# Ctrl+End in the graph window: the same rows from the top, but no
# descender any more, and no red.
xdotool key --clearmodifiers ctrl+End
cancelled=$(await_answer 20 "\$5 == 0 && \$2 + 2 < $load_bottom && \$1 - $load_top <= 2 && $load_top - \$1 <= 2") ||
  fail "Ctrl+End in the graph window: no \"Cancelled\" (loading was $loading)"
cp "$work/now.png" "$shots/evaluation_cancelled.png"
# It stays so: nothing evaluates any more.
sleep 2
[ "$(answer)" = "$cancelled" ] || fail "the cancelled answer changed: $(answer), was $cancelled"

# Ctrl+Home in the graph window: the line is evaluated again.
xdotool windowactivate --sync "$graph" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+Home
await_answer 20 "\$0 == \"$loading\"" >/dev/null ||
  fail "Ctrl+Home in the graph window did not evaluate again (loading was $loading)"
xdotool key --clearmodifiers ctrl+End
await_answer 20 "\$0 == \"$cancelled\"" >/dev/null || fail "the second Ctrl+End cancelled nothing"

# A time limit of 1 s in the preferences window (Tools, last item), the
# seconds box being the eighth stop of the keyboard from the first one.
# A menu that opened late may have lost keys: closed, and tried again.
try=0
while [ -z "$(window '環境設定' 1)" ]; do
  try=$((try + 1))
  [ $try -le 3 ] || fail "the menu did not open the preferences window"
  [ $try -eq 1 ] || xdotool key Escape Escape Escape
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers ctrl+Menu
  sleep 0.5
  for key in Down Down Down Down Down Right Down Down Return; do
    xdotool key "$key"
    sleep 0.2
  done
  window '環境設定' 50 >/dev/null
done
prefs=$(activate '環境設定')
sleep 0.3
for stop in 1 2 3 4 5 6 7 8; do
  xdotool key Tab
  sleep 0.1
done
xdotool key ctrl+a
xdotool type 1
xdotool key Return
gone '環境設定'
grep -q '"value": 1$' "$XDG_CONFIG_HOME/Zentrivo/settings.json" ||
  fail "settings.json: $(cat "$XDG_CONFIG_HOME/Zentrivo/settings.json")"

# The next pass ends with the time-out message, long before the limit the
# program started with.
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+Home
await_answer 12 '$5 > 0' >/dev/null || fail "no time-out message within 6 s of Ctrl+Home"
cp "$work/now.png" "$shots/evaluation_timeout.png"

# The graph window was stored with the document: save, then close.
xdotool key --clearmodifiers ctrl+s
title_is 'Zentrivo - long.vexil' 150 || fail "Ctrl+S did not clear the mark"
close_main
ended
