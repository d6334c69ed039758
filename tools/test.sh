#!/bin/sh
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the unit and end-to-end tests.
set -e
cd "$(dirname "$0")/.."
tools/install-deps --test
# WIREVIEW_WERROR: a compiler warning fails the test build.
cmake -S . -B build-test -DWIREVIEW_TESTS=ON -DWIREVIEW_SANITIZE=ON -DWIREVIEW_WERROR=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j"$(nproc)"
# SDL belongs to the window backend only.
if grep -rlE '#include *[<"]SDL' shell view editor storage core model dxf2wire platform/*.h platform/*.cpp 2>/dev/null; then
  echo "SDL headers outside platform/sdl" >&2
  exit 1
fi
# cairo belongs to the drawing's renderer only.
if grep -rlE '#include *[<"]cairo' shell view editor storage core model drawing/*.h drawing/*.cpp dxf2wire platform 2>/dev/null; then
  echo "cairo headers outside drawing/cairo" >&2
  exit 1
fi
# Twice as many jobs as processors: many end-to-end tests wait on real
# time (the window, the kill tests) or on their subprocesses.
ctest --test-dir build-test --output-on-failure -j"$(( $(nproc) * 2 ))"
