#!/bin/sh
# The class server's pages in the system's Chromium (browser.test.mjs) and
# the wireview page reporting to it (page.test.mjs, with the page built by
# the web tests in WV_WEB_SITE),
# with playwright-core of tests/web. Exit status 77: skipped, because
# Chromium or Node.js is missing.
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
CHROMIUM=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if [ -z "$CHROMIUM" ] || ! command -v node >/dev/null 2>&1; then
  echo "SKIPPED: no Chromium or Node.js"
  exit 77
fi
export CHROMIUM
cd "$HERE/../web"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error
exec node --test --test-reporter=spec "$HERE/browser.test.mjs" "$HERE/page.test.mjs"
