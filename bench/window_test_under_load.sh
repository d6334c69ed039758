#!/bin/sh
# The window test again and again on two processors that stress-ng keeps
# busy: a test that decides too early (before the program has come to
# rest) fails here sooner or later.
#
#   bench/window_test_under_load.sh [RUNS] [BUILD]
#
# RUNS (default 20) runs of tests/e2e/test_window.py and
# test_window_screenshot.py against BUILD/wireview (default build-test), on
# processors CPUS (default 0,1) with a stress-ng worker on each of them.
# Prints the failures and the machine's load.
# Debian packages stress-ng, xvfb, xdotool.
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-20}
CPUS=${CPUS:-0,1}
WORKERS=$(echo "$CPUS" | tr ',' '\n' | wc -l)
BUILD=$(cd "${2:-build-test}" && pwd)
command -v stress-ng >/dev/null || { echo "stress-ng is needed" >&2; exit 1; }
taskset -c "$CPUS" stress-ng --cpu "$WORKERS" --timeout 3600 --quiet &
STRESS=$!
trap 'kill $STRESS 2>/dev/null; wait $STRESS 2>/dev/null' EXIT
failures=0
i=1
while [ "$i" -le "$RUNS" ]; do
  if ! (cd tests/e2e && WIREVIEW="$BUILD/wireview" \
        LSAN_OPTIONS="suppressions=$(pwd)/../../tools/lsan.supp:print_suppressions=0" \
        taskset -c "$CPUS" sh -c 'python3 test_window.py && python3 test_window_screenshot.py' \
        >"$BUILD/window-run-$i.log" 2>&1); then
    failures=$((failures + 1))
    echo "run $i failed: $BUILD/window-run-$i.log"
  fi
  i=$((i + 1))
done
echo "$failures failures in $RUNS runs; load $(cut -d' ' -f1-3 /proc/loadavg)"
[ "$failures" = 0 ]
