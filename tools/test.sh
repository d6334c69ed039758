#!/bin/sh
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the unit and end-to-end tests.
set -e
cd "$(dirname "$0")/.."
tools/install-deps --test
# WIREVIEW_WERROR: a compiler warning fails the test build.
# Ninja, where a tree is new: it starts a program's own files before the
# libraries under it are linked, which keeps two processors busy, and
# keeps the time of every step (build-test/.ninja_log, read by
# bench/suite_times.py). A tree made with another generator keeps it.
GENERATOR=
if [ ! -f build-test/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then
  GENERATOR="-G Ninja"
fi
# -g1: line tables only. The sanitizers' reports still name the function,
# file and line of every frame; the full debug information (variables,
# types) took a fifth of the compile time.
cmake -S . -B build-test $GENERATOR -DWIREVIEW_TESTS=ON -DWIREVIEW_SANITIZE=ON -DWIREVIEW_WERROR=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
cmake --build build-test -j"$(nproc)"
# SDL only in platform/sdl/ and cairo only in drawing/cairo/: tools/check-layers
# checks both over every folder (the test layers.include_graph).
# Twice as many jobs as processors: many end-to-end tests wait on real
# time (the window, the kill tests) or on their subprocesses.
ctest --test-dir build-test --output-on-failure -j"$(( $(nproc) * 2 ))"
