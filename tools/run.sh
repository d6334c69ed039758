#!/bin/sh
# Installs what is missing, builds wireview and dxf2wire in the checkout
# (build/), and starts wireview with the arguments given (for example:
# tools/run.sh /U10 CUBE) in the directory it was called from: models are
# read from there, saves and screenshots land there.
set -e
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
(
  cd "$SOURCE"
  tools/install-deps
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j"$(nproc)"
) >&2
exec "$SOURCE/build/wireview" "$@"
