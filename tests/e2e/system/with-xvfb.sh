#!/bin/sh
# with-xvfb.sh [--size WxH] [--wm] [--needs PROGRAM]... COMMAND...
# Runs a command on a private Xvfb display that picks its own number, so
# parallel runs never race for one (1024x768 unless --size says otherwise).
# --wm starts the openbox window manager there first and waits until it
# manages the screen. Exits 77, which CTest reports as skipped, when Xvfb,
# openbox or a needed program is missing.
size=1024x768
wm=""
needs=Xvfb
while :; do
    case "$1" in
    --size) size=$2; shift 2 ;;
    --wm) wm=openbox; needs="$needs openbox"; shift ;;
    --needs) needs="$needs $2"; shift 2 ;;
    *) break ;;
    esac
done
for program in $needs; do
    command -v "$program" >/dev/null || exit 77
done
folder=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$folder/display" 2>/dev/null &
server=$!
trap 'kill $server ${manager:-} 2>/dev/null; rm -rf "$folder"' EXIT
# Waits up to ten seconds for a file to appear and have content.
wait_for() {
    tries=0
    while [ ! -s "$1" ] && [ $tries -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    [ -s "$1" ]
}
wait_for "$folder/display" || exit 1
DISPLAY=:$(head -n 1 "$folder/display")
export DISPLAY
if [ -n "$wm" ]; then
    # openbox runs its start-up command once it manages the screen.
    XDG_CACHE_HOME="$folder" openbox --sm-disable --startup "sh -c 'echo ready > $folder/managed'" \
        >/dev/null 2>&1 &
    manager=$!
    wait_for "$folder/managed" || exit 1
fi
"$@"
