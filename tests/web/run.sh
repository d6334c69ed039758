#!/bin/sh
# Browser tests of the web page: builds the page into SITE (the first
# argument, default build-web/site) with tools/build-web.sh when its sources
# are newer than the build, installs playwright-core with npm ci, and runs
# the browser tests (*.test.mjs, side by side) in the system's Chromium
# against the desktop program ($WIREVIEW, $DXF2WIRE) headless.
#
# WV_WEB_SITE=DIR tests an already built page folder instead (no build).
# CHROMIUM=PATH names the browser. Exit status 77: skipped, because emcc
# or Chromium is missing.
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
SKIP=77

CHROMIUM=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if [ -z "$CHROMIUM" ] || [ ! -x "$CHROMIUM" ]; then
  echo "SKIPPED: no Chromium (install Debian's chromium or set CHROMIUM)"
  exit $SKIP
fi
export CHROMIUM

if [ -n "$WV_WEB_SITE" ]; then
  SITE=$(cd "$WV_WEB_SITE" && pwd)
else
  SITE=${1:-$ROOT/build-web/site}
  mkdir -p "$SITE"
  SITE=$(cd "$SITE" && pwd)
  if ! command -v emcc >/dev/null 2>&1; then
    echo "SKIPPED: no emcc (install Debian's emscripten) to build the page"
    exit $SKIP
  fi
  if [ ! -x "$ROOT/tools/build-web.sh" ]; then
    echo "SKIPPED: this tree has no tools/build-web.sh to build the page"
    exit $SKIP
  fi
  stamp="$SITE/wireview.wasm"
  if [ ! -f "$SITE/index.html" ] || [ ! -f "$stamp" ] ||
     [ -n "$(cd "$ROOT" && find platform page texts model core shell view editor exercise storage dxf2wire drawing solid desktop \
               tools/build-web.sh tools/web-class-models.sh CMakeLists.txt -newer "$stamp" -print 2>/dev/null | head -n 1)" ]; then
    echo "Building the page into $SITE"
    # The intermediate files go beside the page, in the same build tree.
    WIREVIEW_WEB_BUILD=${WIREVIEW_WEB_BUILD:-$(dirname "$SITE")/web-work} \
      "$ROOT/tools/build-web.sh" "$SITE"
  fi
fi
export WV_WEB_SITE="$SITE"

cd "$HERE"
npm ci --no-audit --no-fund --loglevel=error
# The tests run side by side in processes of their own, each with its own
# server and browsers: node alone runs one file at a time on two
# processors. The long classroom tests of random interleavings go to
# processes of their own, chosen by name patterns; the parts of a file
# must together run each of its tests exactly once (checked below). The
# offline tests install the page, which needs profiles of their own on disk.
LOGS=$(mktemp -d "${TMPDIR:-/tmp}/wv-web-tests.XXXXXX")
trap 'rm -rf "$LOGS"' EXIT
PARTS=
# part NAME FILE [VAR=VALUE] [node --test option...]
part() {
  name=$1
  file=$2
  vars=$3
  shift 3
  PARTS="$PARTS $name:$file"
  (
    if [ -n "$vars" ]; then export "$vars"; fi
    status=0
    node --test --test-reporter=spec "$@" "$file" >"$LOGS/$name.log" 2>&1 || status=$?
    echo "$status" >"$LOGS/$name.status"
  ) &
}
RANDOM_TESTS='random saves'
LOCALHOST='.*\(localhost\)'
# node matches the patterns against its root test too ("<root>").
part random-localhost classroom.test.mjs '' --test-name-pattern="^$RANDOM_TESTS$LOCALHOST"
part random-other classroom.test.mjs '' --test-name-pattern="^$RANDOM_TESTS(?!$LOCALHOST)"
part classroom classroom.test.mjs '' --test-name-pattern="^(?!$RANDOM_TESTS|<root>$)"
part web web.test.mjs ''
part offline offline.test.mjs WV_WEB_OWN_PROFILES=1
part first-load first-load.test.mjs ''
wait

# figure LOG NAME: the figure of the summary line "ℹ NAME N".
figure() {
  value=$(sed -n "s/^ℹ $2 \([0-9]*\)\$/\1/p" "$1" | tail -n 1)
  echo "${value:-0}"
}
failed=0
for entry in $PARTS; do
  name=${entry%%:*}
  echo "== $name (${entry#*:})"
  cat "$LOGS/$name.log"
  status=$(cat "$LOGS/$name.status" 2>/dev/null || echo 1)
  if [ "$status" != 0 ]; then
    echo "== $name: FAILED (exit status $status)"
    failed=1
  fi
done
for file in $(printf '%s\n' $PARTS | sed 's/.*://' | sort -u); do
  total=0
  ran=0
  for entry in $PARTS; do
    [ "${entry#*:}" = "$file" ] || continue
    log="$LOGS/${entry%%:*}.log"
    total=$(figure "$log" tests)
    ran=$((ran + total - $(figure "$log" skipped)))
  done
  if [ "$ran" != "$total" ]; then
    echo "== $file: $ran tests ran in its parts, the file has $total"
    failed=1
  fi
done
exit $failed
