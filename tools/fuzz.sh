#!/usr/bin/env bash
# Fuzzes one file reader for a while, starting from its seed corpus.
#   tools/fuzz.sh NAME SECONDS [libFuzzer options...]
# NAME is a harness of tests/fuzz (fuzz_NAME); without arguments the names
# are listed. The harnesses are built in build-asan (./test.sh makes it, or
# QV_SANITIZE=only ./test.sh); QV_FUZZ_BUILD names another build folder.
# Inputs that find new paths collect in BUILD/fuzz/work/NAME; an input that
# crashes the reader is saved as BUILD/fuzz/artifacts/NAME-crash-*: once the
# reader is fixed, copy it into tests/fuzz/corpus/NAME so every test run
# replays it. Runaway memory (in all, or one block) and an input that takes
# more than 25 s are findings too (-oom-*, -timeout-*); later options given
# here override these limits.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QV_FUZZ_BUILD:-build-asan}
if [ $# -lt 1 ]; then
  echo "usage: tools/fuzz.sh NAME SECONDS [libFuzzer options...]" >&2
  echo "harnesses:" $(ls "$build/fuzz" 2>/dev/null | sed -n 's/^fuzz_//p') >&2
  exit 2
fi
name=$1
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
harness="$build/fuzz/fuzz_$name"
[ -x "$harness" ] || { echo "no harness $harness (build $build with QV_FUZZ=ON)" >&2; exit 2; }
work="$build/fuzz/work/$name"
mkdir -p "$work" "$build/fuzz/artifacts"
corpora=("$work" "$build/fuzz/seeds/$name")
[ -d "tests/fuzz/corpus/$name" ] && corpora+=("tests/fuzz/corpus/$name")
exec "$harness" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=25 -print_final_stats=1 \
  -artifact_prefix="$build/fuzz/artifacts/$name-" "$@" "${corpora[@]}"
