#!/bin/sh
# with_accessibility_bus.sh LAUNCHER PROGRAM...: runs the program with the
# accessibility bus that a screen reader uses started on the session bus,
# and stops the bus after it.
launcher=$1
shift
"$launcher" --launch-immediately &
pid=$!
"$@"
status=$?
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit "$status"
