#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GUI tests under Xvfb).
# QV_SANITIZE=1 ./test.sh builds into build-asan with ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure_deps.sh

build=build
flags=(-DQV_BUILD_TESTS=ON)
if [ "${QV_SANITIZE:-0}" = 1 ]; then
  build=build-asan
  flags+=(-DQV_SANITIZE=ON -DQV_BUILD_BENCHMARKS=OFF)
fi
jobs=$(nproc)

cmake -S . -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build" -j "$jobs"
xvfb-run -a -s "-screen 0 1600x1200x24" \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900
