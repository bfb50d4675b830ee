#!/usr/bin/env bash
# ./run.sh        install what is missing, build, start the program
# ./run.sh test   install what is missing, build, run every test (headless)
# ./run.sh bench  install what is missing, build, run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ make pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins qt6-translations-l10n
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  fonts-noto-cjk fonts-wqy-microhei xvfb xauth
  libxlsxwriter-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils imagemagick librecad)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
      -o DPkg::Lock::Timeout=600 "${missing[@]}"
  fi
}

BUILD_DIR="${BUILD_DIR:-build}"
build() {
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$BUILD_DIR" -j"$(nproc)"
}

headless_env() {
  export QT_QPA_PLATFORM=offscreen
  export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
  chmod 700 "$XDG_RUNTIME_DIR"
}

case "${1:-run}" in
  run)
    install_missing
    build
    exec "$BUILD_DIR/bin/lanhe"
    ;;
  test)
    install_missing
    build
    headless_env
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 300
    ;;
  bench)
    install_missing
    build -DCMAKE_BUILD_TYPE=Release
    headless_env
    for b in "$BUILD_DIR"/bin/bench_*; do
      [ -x "$b" ] && "$b"
    done
    ;;
  *)
    echo "usage: $0 [run|test|bench]" >&2
    exit 2
    ;;
esac
