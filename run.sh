#!/usr/bin/env bash
# ./run.sh        install what is missing, build, start the program
# ./run.sh test   install what is missing, build, run every test (headless)
# ./run.sh bench  install what is missing, build, run the benchmarks
# ./run.sh asan   the whole test suite under AddressSanitizer and UBSan (clang, build-asan)
# ./run.sh fuzz [SECONDS]  each fuzz target briefly (default 30 s); fuzz/run.sh runs one longer
set -euo pipefail
cd "$(dirname "$0")"

# What the program needs to build and run (xdg-utils opens the drawings and
# workbooks with the desktop's default application; gst-launch-1.0 encodes
# the demonstration videos).
PACKAGES=(cmake g++ make pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins qt6-translations-l10n
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  fonts-noto-cjk fonts-wqy-microhei
  libxlsxwriter-dev libzip-dev libexpat1-dev xdg-utils gstreamer1.0-tools)
# The tests, benchmarks and the real readers the tests hand files to.
TEST_PACKAGES=(xvfb xauth libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils imagemagick librecad python3-ezdxf libreoffice-calc-nogui
  python3-openpyxl python3-xlsxwriter
  desktop-file-utils libglib2.0-bin xclip openbox xdotool
  exfat-fuse exfatprogs fusefat dosfstools)
# The sanitizer and fuzz builds.
CHECK_PACKAGES=(clang libclang-rt-14-dev)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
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
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON "$@"
  cmake --build "$BUILD_DIR" -j"$(nproc)"
}
# The program, its modules and its demonstration videos only: no tests,
# benchmarks or test packages.
build_program() {
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
  cmake --build "$BUILD_DIR" -j"$(nproc)" --target lanhe lanhe_demos
}

ASAN_BUILD_DIR="${ASAN_BUILD_DIR:-build-asan}"
sanitizer_env() {
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/.ci/lsan.supp}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
}

headless_env() {
  export QT_QPA_PLATFORM=offscreen
  export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
  chmod 700 "$XDG_RUNTIME_DIR"
}

case "${1:-run}" in
  run)
    install_missing
    build_program
    exec "$BUILD_DIR/bin/lanhe"
    ;;
  test)
    install_missing "${TEST_PACKAGES[@]}"
    build
    headless_env
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 300
    ;;
  bench)
    install_missing "${TEST_PACKAGES[@]}"
    build -DCMAKE_BUILD_TYPE=Release
    headless_env
    for b in "$BUILD_DIR"/bin/bench_*; do
      [ -x "$b" ] && "$b"
    done
    ;;
  asan)
    install_missing "${TEST_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"
    headless_env
    sanitizer_env
    # The videos are the plain build's: recording them again here would only
    # take time.
    CC=clang CXX=clang++ cmake -S . -B "$ASAN_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANHE_FUZZ=ON \
      -DLANHE_DEMOS=OFF
    cmake --build "$ASAN_BUILD_DIR" -j"$(nproc)"
    ctest --test-dir "$ASAN_BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 600
    ;;
  fuzz)
    for target in $(fuzz/run.sh list); do
      ASAN_BUILD_DIR="$ASAN_BUILD_DIR" fuzz/run.sh "$target" "${2:-30}"
    done
    ;;
  *)
    echo "usage: $0 [run|test|bench|asan|fuzz [SECONDS]]" >&2
    exit 2
    ;;
esac
