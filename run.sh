#!/usr/bin/env bash
# Installs what is missing, builds, and starts the suite.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure_deps.sh
cmake -S . -B build -G Ninja -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build -j "$(nproc)"
for prog in quorvane galder32 mirvo32 pelrot32 falbrune quintabe; do
  if [ -x "build/bin/$prog" ]; then
    exec "build/bin/$prog" "$@"
  fi
done
echo "No program has been built." >&2
exit 1
