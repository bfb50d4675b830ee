#!/usr/bin/env bash
# fuzz/run.sh TARGET [SECONDS]   build one fuzz target and fuzz it (default 600 s)
# fuzz/run.sh list               the targets
# TARGET is grid_file, sheet_round_trip, parse_dms_cell, cell_number, xlsx_reader
# or dxf_writer.
# It builds in the sanitizer build that ./run.sh asan made (ASAN_BUILD_DIR,
# default build-asan). New inputs go to BUILD/fuzz-corpus/TARGET, crashes to
# BUILD/fuzz-artifacts/; keep a crash as a seed in fuzz/corpus/TARGET once it
# is fixed, so CTest replays it. Run one at a time: each builds in that tree.
set -euo pipefail
cd "$(dirname "$0")/.."

TARGETS=(grid_file sheet_round_trip parse_dms_cell cell_number xlsx_reader dxf_writer)
target="${1:?usage: fuzz/run.sh TARGET [SECONDS] | list}"
seconds="${2:-600}"
if [ "$target" = list ]; then
  printf '%s\n' "${TARGETS[@]}"
  exit 0
fi
target="${target#fuzz_}"
[[ " ${TARGETS[*]} " == *" $target "* ]] || { echo "unknown fuzz target: $target" >&2; exit 2; }

build="${ASAN_BUILD_DIR:-build-asan}"
grep -q "LANHE_FUZZ:BOOL=ON" "$build/CMakeCache.txt" 2>/dev/null ||
  { echo "no fuzz build in $build: run ./run.sh asan first" >&2; exit 2; }
cmake --build "$build" -j"$(nproc)" --target "fuzz_$target"

corpus="$build/fuzz-corpus/$target"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$artifacts/$target-")
[ -f "fuzz/dict/$target.dict" ] && options+=(-dict="fuzz/dict/$target.dict")
[ "$target" = xlsx_reader ] && options+=(-max_len=65536)
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/.ci/lsan.supp}"
exec "$build/bin/fuzz_$target" "${options[@]}" "$corpus" "fuzz/corpus/$target"
