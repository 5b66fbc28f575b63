#!/usr/bin/env bash
# Lists the test cases that skipped in the last ctest run of a build folder
# (the gtest cases of the GUI executables too, which ctest counts as passed)
# and exits 1 when there were any.
#   tools/report_skips.sh BUILD_DIR
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || { echo "no test log in $1" >&2; exit 2; }
# gtest marks each skipped case "[  SKIPPED ] Suite.Name (N ms)"; its closing
# summary repeats the names without the time, which the time filter drops.
skipped=$(grep -aoE '^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)' "$log" | awk '{print $4}' | sort -u || true)
if [ -z "$skipped" ]; then
  echo "Skipped tests in $1: none"
  exit 0
fi
echo "Skipped tests in $1: $(printf '%s\n' "$skipped" | wc -l)"
printf '  %s\n' $skipped
exit 1
