#!/bin/bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS_PER_TARGET on a copy
# of its seeds and regression inputs, then prints per target the executions
# run and the crashes found. A target that crashes is started again on the
# time it has left, so one run can find several faults.
#
#   tests/fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]
#
# Environment: BUILD (build folder, default build-fuzz), JOBS (targets run
# side by side, default 6, at most 8), FUZZ_CXX (the clang++ to use,
# default clang++-14 or clang++).
# Installs clang and libFuzzer when they are missing (tools/install-deps).
# Crash inputs are left in BUILD/run/TARGET/artifacts; after the fault is
# mended, copy them to tests/fuzz/regressions/TARGET/ so that the ordinary
# test build replays them for ever.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
SECONDS_PER_TARGET=${1:-60}
shift || true
ALL_TARGETS="model_file dxf_reader converter script command_line tune
  all_entities line_blocks"
TARGETS=${*:-$ALL_TARGETS}
BUILD=${BUILD:-build-fuzz}
case $BUILD in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
JOBS=${JOBS:-6}
if [ "$JOBS" -gt 8 ]; then JOBS=8; fi
tools/install-deps --fuzz
FUZZ_CXX=${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}

# Longest input tried, and the time after which one input counts as a hang.
MAX_LEN=8192
HANG_S=20
# Restarts after crashes; the same fault is often found again at once.
MAX_RUNS=20

cmake -S . -B "$BUILD" -DCMAKE_CXX_COMPILER="$FUZZ_CXX" -DWIREVIEW_FUZZ=ON \
  -DWIREVIEW_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
for target in $TARGETS; do build_targets+=" fuzz_$target"; done
# shellcheck disable=SC2086
cmake --build "$BUILD" -j"$JOBS" --target $build_targets >/dev/null

dictionary_of() {
  case $1 in
    dxf_reader | converter | all_entities | line_blocks) echo "$ROOT/tests/fuzz/dict/dxf.dict" ;;
    *) echo "$ROOT/tests/fuzz/dict/$1.dict" ;;
  esac
}

# Runs one target for its time; writes executions and crashes to
# BUILD/run/TARGET/result.
fuzz_one() {
  local target=$1
  local work="$BUILD/run/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp "$ROOT/tests/fuzz/corpus/$target/"* "$work/corpus/" 2>/dev/null || true
  cp "$ROOT/tests/fuzz/regressions/$target/"* "$work/corpus/" 2>/dev/null ||
    true
  local dict
  dict=$(dictionary_of "$target")
  local dict_option=()
  if [ -f "$dict" ]; then dict_option=(-dict="$dict"); fi
  local end=$((SECONDS + SECONDS_PER_TARGET))
  local executions=0 runs=0
  while [ $SECONDS -lt $end ] && [ $runs -lt $MAX_RUNS ]; do
    runs=$((runs + 1))
    local log="$work/log.$runs"
    # Status 0: time is up; anything else: a crash, an invariant or a hang.
    (cd "$work" && "$BUILD/fuzz/fuzz_$target" \
      -max_total_time=$((end - SECONDS)) -max_len=$MAX_LEN \
      -timeout=$HANG_S -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" "${dict_option[@]}" \
      corpus >"$log" 2>&1) || true
    local n
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    executions=$((executions + ${n:-0}))
  done
  local crashes
  crashes=$(find "$work/artifacts" -type f | wc -l)
  echo "$executions $crashes" >"$work/result"
}

# The targets' scratch files go to memory when it can be had, and are
# removed at the end even where a crash left them.
SCRATCH=$(mktemp -d /dev/shm/wireview-fuzz.XXXXXX 2>/dev/null ||
  mktemp -d "${TMPDIR:-/tmp}/wireview-fuzz.XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT
export TMPDIR=$SCRATCH

running=0
for target in $TARGETS; do
  fuzz_one "$target" &
  running=$((running + 1))
  if [ $running -ge "$JOBS" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-14s %14s %8s\n' target executions crashes
for target in $TARGETS; do
  read -r executions crashes <"$BUILD/run/$target/result"
  printf '%-14s %14s %8s\n' "$target" "$executions" "$crashes"
  if [ "$crashes" -gt 0 ]; then
    status=1
    find "$BUILD/run/$target/artifacts" -type f | sed 's/^/    /'
  fi
done
exit $status
