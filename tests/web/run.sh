#!/bin/sh
# Browser tests of the web page: builds the page into SITE (the first
# argument, default build-web/site) with tools/build-web.sh when its sources
# are newer than the build, installs playwright-core with npm ci, and runs
# web.test.mjs in the system's Chromium against the desktop program
# ($WIREVIEW, $DXF2WIRE) headless.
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
     [ -n "$(cd "$ROOT" && find platform texts model core shell view editor exercise storage dxf2wire desktop \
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
exec node --test --test-reporter=spec web.test.mjs offline.test.mjs classroom.test.mjs
