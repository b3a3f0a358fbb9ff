#!/bin/sh
# End to end: starts the program under Xvfb with the window manager openbox
# and checks that the window's frame, once the window manager has drawn it,
# measures 793 x 452 pixels; then closes the window as the close box does.
# Usage: e2e_frame.sh PROGRAM CLOSE_WINDOW WINDOW_FRAME
set -u
program=$1
closer=$2
framer=$3
for tool in xvfb-run openbox; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (Debian packages xvfb, xauth and openbox)"
        exit 77
    fi
done

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1

HOME=$dir QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    openbox >openbox.log 2>&1 &
    wm=$!
    if ! "$3" wm; then
        kill "$wm"
        exit 91
    fi
    "$1" &
    pid=$!
    "$3" size "Vellmark Battle System Emulator" 793 452
    sized=$?
    "$2" "Vellmark Battle System Emulator"
    wait "$pid"
    status=$?
    kill "$wm"
    wait "$wm" 2>/dev/null
    if [ "$sized" -ne 0 ]; then
        exit 92
    fi
    exit "$status"
' sh "$program" "$closer" "$framer"
status=$?
case $status in
0) echo "PASSED: the frame measures 793 x 452 and the program ended with exit code 0" ;;
91) echo "FAILED: openbox did not start"; cat openbox.log 2>/dev/null; exit 1 ;;
92) echo "FAILED: the frame does not measure 793 x 452"; exit 1 ;;
*) echo "FAILED: the program ended with exit code $status"; exit 1 ;;
esac
