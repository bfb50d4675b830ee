#!/bin/sh
# Runs a command on a private Xvfb display that picks its own number, so
# parallel runs never race for one. Exits 77, which CTest reports as
# skipped, when Xvfb or xclip is missing.
command -v Xvfb >/dev/null && command -v xclip >/dev/null || exit 77
folder=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$folder"' EXIT
tries=0
while [ ! -s "$folder/display" ] && [ $tries -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
[ -s "$folder/display" ] || exit 1
DISPLAY=:$(head -n 1 "$folder/display") "$@"
