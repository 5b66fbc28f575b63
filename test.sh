#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GUI tests under Xvfb).
# Then the headless tests run again in build-asan with AddressSanitizer and
# UndefinedBehaviorSanitizer, since the readers take damaged files from outside,
# and the readers' fuzz harnesses replay their corpora (tools/fuzz.sh fuzzes).
# Both builds treat a compiler warning in the suite's code as an error.
# Every test is meant to run: the skipped ones are listed at the end, and in
# CI (CI=true) a skip fails the run.
#   QV_SANITIZE=0 ./test.sh   skips the sanitizer pass
#   QV_SANITIZE=only ./test.sh runs only the sanitizer pass
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure_deps.sh
qv_ensure_test_locale

jobs=$(nproc)
# ccache (where installed) finds a clone's objects wherever it sits; the
# precompiled test header is cached too.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
sanitize=${QV_SANITIZE:-1}
skips=0

if [ "$sanitize" != only ]; then
  # No debug information in the test build: it costs about a quarter of the
  # compile time and the tests never read it.
  cmake -S . -B build -G Ninja -DQV_BUILD_TESTS=ON -DQV_WARNINGS_AS_ERRORS=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
  cmake --build build -j "$jobs"
  xvfb-run -a -s "-screen 0 1600x1200x24" \
    ctest --test-dir build --output-on-failure -j "$jobs" --timeout 900
  tools/report_skips.sh build || skips=1
fi

if [ "$sanitize" != 0 ]; then
  # The sanitizer pass builds only what it runs: the logic libraries, the
  # tools and the headless tests, no wx program or window test. clang with
  # fuzzer coverage lets the readers' fuzz harnesses link against the same
  # objects; each harness replays its corpus as a test. No debug information
  # and light optimisation: this build is about checking, and this keeps it
  # quick on a small machine.
  cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQV_SANITIZE=ON -DQV_FUZZ=ON -DQV_WITH_WX=OFF -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCHMARKS=OFF -DQV_WARNINGS_AS_ERRORS=ON \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O1 -DCMAKE_C_FLAGS_DEBUG=-O1
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900
  tools/report_skips.sh build-asan || skips=1
fi

if [ "$skips" != 0 ] && [ "${CI:-}" = true ]; then
  echo "Tests were skipped: in CI every test must run." >&2
  exit 1
fi
