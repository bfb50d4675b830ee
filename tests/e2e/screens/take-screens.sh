#!/bin/sh
# Takes the screenshots of every window under Xvfb, with the openbox window
# manager when it is installed, at 1024x768, 1366x768 and 1920x1080 into
# docs/screens/. Usage: tests/e2e/screens/take-screens.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
for size in 1024x768 1366x768 1920x1080; do
    XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer \
    LANHE_SCREENS_DIR="$repo/docs/screens" SCREENS_TESTS="$build/bin/screens_tests" SIZE=$size \
    DEMO_TESTS="$build/bin/demo_screen_tests" \
        xvfb-run -a -s "-screen 0 ${size}x24" sh -c '
            if command -v openbox > /dev/null; then openbox & wm=$!; sleep 1; fi
            "$SCREENS_TESTS" --gtest_filter="*/$SIZE"; status=$?
            # The recorded demonstration playing over the traverse window.
            "$DEMO_TESTS" --gtest_filter="DemoOverWindow.KeepsAPictureOfTheRecordedDemonstration" || status=1
            [ -n "${wm:-}" ] && kill "$wm"
            exit $status'
done
# A 256-colour palette keeps the pictures small and the texts sharp.
for png in "$repo"/docs/screens/*/*.png; do
    mogrify -strip -dither None -colors 256 -define png:compression-level=9 -format png "PNG8:$png"
done
