#!/bin/sh
# orvane on a virtual X display, sent SIGSEGV once its main window is up:
# it ends with the signal's status, and its crash log (kept in the
# screenshot folder as crash_log.txt) holds a trace or the reason for a
# missing one for at least as many threads as it had, the failing thread
# first; standard error gets the same report.
#
#   crash_check.sh ORVANE SCREENSHOT_DIR
set -eu

orvane=$1
shots=$2
check=crash
work=$(mktemp -d /tmp/orvane_crash_XXXXXX)
. "$(dirname "$0")/lib.sh"
accepted_terms
start_wm

start
main=$(window 'Zentrivo' 150)
[ -n "$main" ] || fail "no main window"
sleep 1
threads=$(ls "/proc/$pid/task" | wc -l)
kill -SEGV "$pid"
code=0
wait "$pid" || code=$?
pid=
[ "$code" -eq $((128 + 11)) ] || fail "exit code $code"

log=$(ls "$XDG_CACHE_HOME"/Zentrivo/*_crash_log.txt 2>/dev/null | head -n 1)
[ -n "$log" ] || fail "no crash log"
cp "$log" "$shots/crash_log.txt"
head -n 1 "$log" | grep -q "Z pid [0-9]*: fatal signal 11 (SIGSEGV)\$" ||
  fail "first line: $(head -n 1 "$log")"
sed -n 2p "$log" | grep -q '^thread [0-9]* ".*", the failing thread:$' ||
  fail "second line: $(sed -n 2p "$log")"
traced=$(grep -c '^thread [0-9]* "' "$log" || true)
[ "$traced" -ge "$threads" ] || fail "$traced traces for $threads threads"
grep -q "^traces of $traced threads written in [0-9]* ms\$" "$log" || fail "no last line"
# From its second line on, the record is on standard error as it stands.
tail -n +2 "$log" >"$work/record"
grep -A 100000 ', the failing thread:$' "$work/stderr" | cmp -s - "$work/record" ||
  fail "standard error differs from the crash log"
echo "crash check: $traced traces for $threads threads"
