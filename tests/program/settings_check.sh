#!/bin/sh
# The preferences file as the program reads it, on a virtual X display
# with openbox: a settings.json holding "{}" (every size 0) typesets the
# worksheet exactly as the smallest sizes the preferences window offers
# (5, spacing 0.25), far smaller than the defaults, and the file keeps
# what was stored.
#
#   settings_check.sh ORVANE SCREENSHOT_DIR
set -eu

orvane=$1
shots=$2
check=settings
work=$(mktemp -d /tmp/orvane_settings_XXXXXX)
. "$(dirname "$0")/lib.sh"
accepted_terms
start_wm
settings=$XDG_CONFIG_HOME/Zentrivo/settings.json
cat >"$work/a.vexil" <<'DOC'
{
	"lines": [
		{
			"expr": "(+ 1 2)"
		}
	]
}
DOC

# Starts the program on a.vexil and prints the bands of ink of its
# worksheet once the answer is below the line ("top bottom left right"
# each), then closes it; $1 names the screenshot.
worksheet_bands() {
  start "$work/a.vexil"
  main=$(window 'Zentrivo - a.vexil' 150)
  [ -n "$main" ] || fail "$1: no window titled after a.vexil"
  i=0
  while :; do
    sleep 0.5
    import -window "$main" "$work/now.png"
    ink_bands "$work/now.png" 30 >"$work/bands"
    [ "$(wc -l <"$work/bands")" -ge 2 ] && break
    i=$((i + 1))
    [ $i -le 60 ] || fail "$1: no answer below the line: $(cat "$work/bands")"
  done
  cp "$work/now.png" "$shots/settings_$1.png"
  close_main
  ended
  cat "$work/bands"
}

# The height of the first band (the line) of the bands $1.
line_height() {
  echo "$1" | awk 'NR == 1 { print $2 - $1 + 1 }'
}

defaults=$(worksheet_bands defaults)

printf '{}' >"$settings"
empty=$(worksheet_bands empty)
[ "$(cat "$settings")" = '{}' ] || fail "settings.json was rewritten: $(cat "$settings")"

printf '{"math_size": 5, "math_spacing": 0.25, "input_size": 5}' >"$settings"
smallest=$(worksheet_bands smallest)

[ "$empty" = "$smallest" ] ||
  fail "\"{}\" typesets as $empty, the smallest sizes as $smallest"
# Size 5 against 32: a line about 5/32 as high (wide bounds: the glyphs
# of a 5-pixel font are rounded to whole pixels).
small=$(line_height "$empty")
large=$(line_height "$defaults")
[ $((small * 32 * 2)) -ge $((large * 5)) ] && [ $((small * 32)) -le $((large * 5 * 2)) ] ||
  fail "a line $small pixels high at size 5, $large at size 32"
