#!/bin/sh
# scripts/run without a display says how to start on a virtual one and
# exits 2, before building anything.
#
#   run_without_display.sh SCRIPTS_RUN
set -u
err=$(env -u DISPLAY "$1" 2>&1 >/dev/null)
code=$?
[ $code -eq 2 ] || { echo "exit code $code, not 2: $err" >&2; exit 1; }
[ "$err" = "no display: use scripts/run --xvfb to start on a virtual display" ] ||
  { echo "unexpected message: $err" >&2; exit 1; }
