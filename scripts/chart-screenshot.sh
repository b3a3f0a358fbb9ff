#!/bin/sh
# Draws four curves on the page "Graphic" of the real window under Xvfb and
# saves a picture of the window.
# Usage: ./scripts/chart-screenshot.sh [PNG]   (default build/chart.png)
set -eu
cd "$(dirname "$0")/.."
out=${1:-build/chart.png}
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: run ./scripts/install-deps.sh first" >&2
    exit 1
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target chart_screenshot
mkdir -p "$(dirname "$out")"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    ./build/release/tests/window/chart_screenshot "$out"
