#!/bin/sh
# Builds wireview for the browser: a static folder (default build-web/site)
# with index.html, the page's script and style, wireview.js and
# wireview.wasm, the web app manifest with its icon and the service worker
# (sw.js) that keeps the page for offline use. Serve it from any static
# server, e.g.
#   python3 -m http.server -d build-web/site 8000
#
# 1. Native tools (g++, FreeType, glibc iconv) write the glyph table and the
#    code page 932 tables from the desktop code, and a probe checks that the
#    page's table code gives the same results as the desktop code.
# 2. Emscripten (Debian's emcc, no ports) builds the program with the page
#    backend, and the page's tools (wireview-tools.js and .wasm: the DXF
#    converter and the printable drawing, which the page loads when first
#    used). Intermediate files go to $WIREVIEW_WEB_BUILD (default
#    build-web/work).
#
# A second argument names a folder of model files for a class: they are
# copied into the site's models/ folder with the list models/index.txt, and
# the page copies them into every student's disk at start and keeps its
# unchanged copies up to date with them (a file the student changed is
# never replaced), e.g.
#   tools/build-web.sh build-web/site samples
set -e
MODELS=${2:-}
if [ -n "$MODELS" ]; then
  MODELS=$(cd "$MODELS" && pwd)
fi
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT=${1:-build-web/site}
WORK=${WIREVIEW_WEB_BUILD:-build-web/work}
JOBS=${JOBS:-8}
# Debian's emscripten finds its node modules (acorn, ...) only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

mkdir -p "$WORK/tables" "$OUT"
TABLES=$(cd "$WORK/tables" && pwd)

echo "== tables"
CXX_NATIVE=${CXX_NATIVE:-g++}
NATIVE_FLAGS="-std=c++20 -O2 -Wall -Wextra -I$ROOT"
FREETYPE=$(pkg-config --cflags --libs freetype2)
$CXX_NATIVE $NATIVE_FLAGS platform/machine/gen/make_font_table.cpp platform/machine/font.cpp \
  $FREETYPE -o "$TABLES/make_font_table"
$CXX_NATIVE $NATIVE_FLAGS page/gen/make_sjis_table.cpp platform/machine/sjis.cpp \
  -o "$TABLES/make_sjis_table"
# A table is replaced only when it changed, so the wasm build keeps its
# objects otherwise.
"$TABLES/make_font_table" "$TABLES/font_glyphs.inc.new"
"$TABLES/make_sjis_table" "$TABLES/sjis_codes.inc.new"
for table in font_glyphs sjis_codes; do
  if cmp -s "$TABLES/$table.inc.new" "$TABLES/$table.inc"; then
    rm "$TABLES/$table.inc.new"
  else
    mv "$TABLES/$table.inc.new" "$TABLES/$table.inc"
  fi
done
$CXX_NATIVE $NATIVE_FLAGS page/gen/probe_text.cpp platform/machine/font.cpp \
  platform/machine/sjis.cpp $FREETYPE -o "$TABLES/probe_desktop"
$CXX_NATIVE $NATIVE_FLAGS -I"$TABLES" page/gen/probe_text.cpp \
  platform/machine/font_table.cpp page/sjis_table.cpp -o "$TABLES/probe_page"
"$TABLES/probe_desktop" > "$TABLES/probe_desktop.txt"
"$TABLES/probe_page" > "$TABLES/probe_page.txt"
if ! cmp -s "$TABLES/probe_desktop.txt" "$TABLES/probe_page.txt"; then
  echo "the page's glyph or code page tables differ from the desktop code:" >&2
  diff "$TABLES/probe_desktop.txt" "$TABLES/probe_page.txt" | head >&2
  exit 1
fi

echo "== wasm"
# Link-time optimisation: what the page never calls is left out, across
# the libraries (the first load is smaller by a tenth).
OPT=${WIREVIEW_WEB_OPT:--O2 -flto}
emcmake cmake -S . -B "$WORK/wasm" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="$OPT -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS_RELEASE="$OPT" \
  -DWIREVIEW_WEB_TABLES="$TABLES" >/dev/null
cmake --build "$WORK/wasm" --target wireview wireview-tools -j"$JOBS"

cp "$WORK/wasm/wireview.js" "$WORK/wasm/wireview.wasm" "$OUT/"
# The converter and the drawing, which the page loads when first used.
cp "$WORK/wasm/wireview-tools.js" "$WORK/wasm/wireview-tools.wasm" "$OUT/"
cp page/index.html page/wireview-disk.js page/wireview-page.js \
  page/wireview-class.js \
  page/wireview.css page/manifest.webmanifest \
  desktop/wireview.svg "$OUT/"
# The service worker's build id: a hash of every other file of the site, so
# that any new build replaces the offline copy browsers keep of the page.
BUILD_ID=$(find "$OUT" -maxdepth 1 -type f ! -name sw.js -printf '%f\n' | LC_ALL=C sort |
  (cd "$OUT" && xargs cat) | sha256sum | cut -c1-16)
sed "s/@BUILD_ID@/$BUILD_ID/" page/sw.js > "$OUT/sw.js"
# The class's models (tools/web-class-models.sh); the list is always
# there, empty without MODELS.
if [ -n "$MODELS" ]; then echo "== models from $MODELS"; fi
tools/web-class-models.sh "$OUT" "$MODELS"
echo "== $OUT"
ls -l "$OUT"
