#!/usr/bin/env bash
# packaging/check-install.sh [BUILD_DIR]
# Installs a built tree into a temporary prefix, checks that the program, its
# media module, its data, the desktop entry and the icon are in the standard
# places, then starts the installed program from another folder with private
# user folders and checks that it keeps running and writes nothing outside
# them.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/lanhe share/lanhe/qwrf.bmp share/applications/lanhe.desktop \
         share/icons/hicolor/128x128/apps/lanhe.png; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
# The sound and video module, loaded by the program from beside it.
ls "$prefix"/lib*/lanhe/liblanhe_media.so > /dev/null 2>&1 ||
  { echo "not installed: the media module" >&2; exit 1; }
# The demonstration videos, beside qwrf.bmp where the installed program looks.
while read -r window _ _ video _; do
  [ -s "$prefix/share/lanhe/$video" ] ||
    { echo "not installed: the demonstration video $video of $window" >&2; exit 1; }
done < <(grep -E '^[^# ]' tools/make-demos/demos.txt)
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/lanhe.desktop"
fi

mkdir -p "$work/elsewhere" "$work/home"
chmod 700 "$work/home"
before="$(find "$prefix" -printf '%p %s %T@\n' | sort)"
set +e
(cd "$work/elsewhere" &&
  env HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
      XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/home" QT_QPA_PLATFORM=offscreen \
      timeout 5 "$prefix/bin/lanhe")
status=$?
set -e
[ "$status" -eq 124 ] || { echo "the installed program ended early (status $status)" >&2; exit 1; }
[ "$before" = "$(find "$prefix" -printf '%p %s %T@\n' | sort)" ] ||
  { echo "the installed program wrote into its prefix" >&2; exit 1; }
[ -z "$(ls -A "$work/elsewhere")" ] || { echo "the installed program wrote into its working folder" >&2; exit 1; }
echo "installation: program, data, desktop entry and icon in place; the program starts from $prefix"
