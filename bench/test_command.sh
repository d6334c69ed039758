#!/bin/sh
# The README test command (tools/test.sh) on two processors, as a small
# school machine or CI runner has them: once from a clean clone of the
# committed tree, then again in the built clone.
#
#   bench/test_command.sh [CPUS]
#
# CPUS (default 0,1) goes to taskset. Prints, for each run, the wall time,
# the CPU-seconds (user + system, from /usr/bin/time) and the load average
# before and after: the machine may be shared, and a busy machine stretches
# the wall time of the same work. Then bench/suite_times.py: the build's
# steps by target and the longest tests. The clone and its logs stay in a
# mktemp folder, printed last. Debian packages: time, util-linux (taskset).
set -e
cd "$(dirname "$0")/.."
CPUS=${1:-0,1}
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed (Debian package time)" >&2; exit 1; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/wv-test-command.XXXXXX")
# Open to all: tests of write-protected files run the programs as another
# user when started as root.
chmod 755 "$WORK"
git clone -q . "$WORK/clone"
echo "commit $(git -C "$WORK/clone" log -1 --format=%h), processors $CPUS"
status=0
for run in clean built; do
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  if (cd "$WORK/clone" && /usr/bin/time -f '%e %U %S' -o "$WORK/$run.time" \
        taskset -c "$CPUS" tools/test.sh >"$WORK/$run.log" 2>&1); then
    result=passed
  else
    result=FAILED
    status=1
  fi
  load_after=$(cut -d' ' -f1-3 /proc/loadavg)
  # The last line: GNU time notes a non-zero exit status above its figures.
  read -r wall user sys <<EOF
$(tail -n 1 "$WORK/$run.time")
EOF
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }')
  echo "$run: $result, wall ${wall} s, CPU ${cpu} s (user $user, system $sys)," \
    "load $load_before -> $load_after"
  uptime
  grep -E 'tests passed|Total Test time' "$WORK/$run.log" || true
  # Where the time went: the build by target, the longest tests.
  python3 bench/suite_times.py "$WORK/clone/build-test" 8 >"$WORK/$run.times" || true
  cat "$WORK/$run.times"
done
echo "logs: $WORK"
exit $status
