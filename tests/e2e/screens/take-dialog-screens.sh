#!/bin/sh
# Shoots Qt's dialogs as the program shows them (a message box, the save
# dialog, the print set-up) under Xvfb at 1366x768 with a window manager, so
# their frames and captions show, into docs/screens/dialogs/.
# Usage: tests/e2e/screens/take-dialog-screens.sh [BUILD_DIR]
# Needs xvfb-run, openbox and ImageMagick.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb LANHE_SCREENS_DIR="$repo/docs/screens" \
    xvfb-run -a -s "-screen 0 1366x768x24" sh -c '
        openbox & manager=$!
        sleep 1
        "$0" --gtest_filter="DialogScreens.*"; status=$?
        kill $manager
        exit $status' "$build/bin/screens_tests"
for png in "$repo"/docs/screens/dialogs/*.png; do
    mogrify -strip -dither None -colors 256 -define png:compression-level=9 -format png "PNG8:$png"
done
