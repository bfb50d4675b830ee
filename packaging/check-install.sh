#!/usr/bin/env bash
# packaging/check-install.sh [BUILD_DIR]
# Installs a built tree into a temporary prefix, checks that the program, its
# media module, its data, the desktop entry and the icon are in the standard
# places, that the desktop entry is valid and starts the installed program
# with `gio launch`, then starts the installed program from another folder
# with private user folders and checks that it keeps running and writes
# nothing outside them, and that its one setting goes to the user's settings
# folder.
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

# --- Desktop entry and icons ---------------------------------------------
# The icon at every size of the theme, each a PNG of its own size.
for size in 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/lanhe.png"
  [ -f "$icon" ] || { echo "not installed: the ${size} px icon" >&2; exit 1; }
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$icon")
  [ $(((w0 << 24) + (w1 << 16) + (w2 << 8) + w3))x$(((h0 << 24) + (h1 << 16) + (h2 << 8) + h3)) = "${size}x${size}" ] ||
    { echo "the ${size} px icon has another size" >&2; exit 1; }
done
entry="$prefix/share/applications/lanhe.desktop"
desktop-file-validate "$entry"
# The menu starts the program by its installed path, not by a PATH search.
grep -qxF "Exec=\"$prefix/bin/lanhe\"" "$entry" ||
  { echo "the desktop entry does not name $prefix/bin/lanhe: $(grep '^Exec=' "$entry")" >&2; exit 1; }
for key in 'Name[zh_CN]' 'GenericName[zh_CN]' 'Comment[zh_CN]'; do
  grep -qF "$key=" "$entry" || { echo "the desktop entry has no $key" >&2; exit 1; }
done
# Started as the desktop starts it, with the prefix's bin not on PATH; the
# program is found by its path and ended once it is seen running.
if command -v gio > /dev/null; then
  mkdir -p "$work/launch-home"
  chmod 700 "$work/launch-home"
  (cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work/launch-home" XDG_DATA_HOME="$work/launch-home/data" \
      XDG_CONFIG_HOME="$work/launch-home/config" XDG_CACHE_HOME="$work/launch-home/cache" \
      XDG_RUNTIME_DIR="$work/launch-home" QT_QPA_PLATFORM=offscreen gio launch "$entry") ||
    { echo "gio launch of the installed entry failed" >&2; exit 1; }
  launched=""
  for _ in $(seq 50); do
    for exe in /proc/[0-9]*/exe; do
      [ "$(readlink "$exe" 2> /dev/null)" = "$prefix/bin/lanhe" ] && launched="${exe%/exe}" && launched="${launched#/proc/}"
    done
    [ -n "$launched" ] && break
    sleep 0.1
  done
  [ -n "$launched" ] || { echo "the entry started with gio launch is not running" >&2; exit 1; }
  sleep 1
  kill -0 "$launched" 2> /dev/null || { echo "the program started from the menu ended early" >&2; exit 1; }
  kill "$launched"
  for _ in $(seq 50); do kill -0 "$launched" 2> /dev/null || break; sleep 0.1; done
else
  echo "gio not installed: the menu start was not checked" >&2
fi
# ---------------------------------------------------------------------------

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

# Turning the ripple off from the launcher's menu (run by the build's script
# runner over the installed data folder) keeps the marker in the user's
# settings folder, whoever runs it, root included; the prefix stays as installed.
env HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
    XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/home" QT_QPA_PLATFORM=offscreen \
    "$build/bin/lanhe-script" --program-dir "$prefix/share/lanhe" \
    <<< "menu 水波纹/关闭水波纹显示以节省资源" > /dev/null ||
  { echo "the ripple could not be turned off" >&2; exit 1; }
[ -f "$work/home/data/lanhe/a" ] ||
  { echo "the ripple marker is not in the settings folder $work/home/data/lanhe" >&2; exit 1; }
[ "$before" = "$(find "$prefix" -printf '%p %s %T@\n' | sort)" ] ||
  { echo "turning the ripple off wrote into the prefix" >&2; exit 1; }
echo "installation: program, data, desktop entry and icons in place; the program starts from $prefix and from its menu entry; its setting goes to the user's folder"
