#!/bin/sh
# Installs what is missing, builds wireview and dxf2wire, and starts wireview
# with the arguments given (for example: tools/run.sh /U10 CUBE).
set -e
cd "$(dirname "$0")/.."
tools/install-deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
exec build/wireview "$@"
