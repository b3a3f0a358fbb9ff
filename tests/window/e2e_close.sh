#!/bin/sh
# End to end: starts the program under Xvfb in a fresh directory, closes its
# window as the close box does, and checks the exit code 0 and the 27 default
# lines of the settings file.
# Usage: e2e_close.sh PROGRAM CLOSE_WINDOW
set -u
program=$1
closer=$2
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed (Debian packages xvfb and xauth)"
    exit 77
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1

QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    "$1" &
    pid=$!
    if ! "$2" "Vellmark Battle System Emulator"; then
        kill "$pid"
        wait "$pid"
        exit 90
    fi
    wait "$pid"
' sh "$program" "$closer"
status=$?
if [ "$status" -ne 0 ]; then
    echo "FAILED: the program ended with exit code $status"
    exit 1
fi

printf '10000\r\n    0\r\n    0\r\n    0\r\n10000\r\n    0\r\n    0\r\n    0\r\n    0\r\n    2\r\n    2\r\n    2\r\n    2\r\nPlains\r\nfalse\r\nfalse\r\n100000\r\n4\r\n5\r\n5\r\n5\r\n5\r\n4\r\n5\r\n5\r\n5\r\n5\r\n' >expected.cfg
if ! cmp expected.cfg qorvat.cfg; then
    echo "FAILED: qorvat.cfg does not hold the 27 default lines"
    od -c qorvat.cfg 2>/dev/null | head -20
    exit 1
fi
echo "PASSED: exit code 0 and the 27 default lines"
