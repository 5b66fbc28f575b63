#!/usr/bin/env bash
# Starts mirvo32 of a ThreadSanitizer build (QV_TSAN=ON) COUNT times in a
# row on a small listing, each start ending the one before with SIGTERM just
# before it, under a virtual display of its own, and counts the starts the
# checker or a signal ended badly. Usage: tools/tsan_starts.sh [BUILD [COUNT]]
# (build-tsan, 200). The checker's reports go to BUILD/tsan-starts/.
set -u
cd "$(dirname "$0")/.."
build=${1:-build-tsan} count=${2:-200}
[ -x "$build/bin/mirvo32" ] || { echo "no $build/bin/mirvo32: build it with -DQV_TSAN=ON first" >&2; exit 2; }
if [ -z "${QV_TSAN_STARTS_DISPLAY:-}" ]; then
  QV_TSAN_STARTS_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$build" "$count"
fi
out=$build/tsan-starts
rm -rf "$out"
mkdir -p "$out/config/quorvane" "$out/data" "$out/cache" "$out/home" "$out/bus"
chmod 700 "$out/bus"
export XDG_CONFIG_HOME=$out/config XDG_DATA_HOME=$out/data XDG_CACHE_HOME=$out/cache HOME=$out/home
export QV_BUS_DIR=$out/bus QV_NO_VIEWER=1
export TSAN_OPTIONS="suppressions=$PWD/tools/tsan_suppressions.txt:log_path=$PWD/$out/report:exitcode=66"
listing=tests/data/viewer/listing/ngspice_batch.lis
bad=0 previous=
# The exit code of the start before: 0 is a clean end (a signal ends the
# viewer as its close box does), 66 a report of the checker.
finish() {
  local code
  wait "$1"
  code=$?
  [ "$code" = 0 ] || { echo "start $2 ended with $code"; bad=$((bad + 1)); }
}
for i in $(seq "$count"); do
  [ -n "$previous" ] && kill -TERM "$previous"
  "$build/bin/mirvo32" "$listing" >>"$out/viewer.log" 2>&1 &
  [ -n "$previous" ] && finish "$previous" $((i - 1))
  previous=$!
  # Within the window of the fault: the new viewer is still starting when
  # the next signal comes for about half of the starts.
  sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
  sleep 1
done
kill -TERM "$previous"
finish "$previous" "$count"
reports=$(ls "$out"/report.* 2>/dev/null | wc -l)
echo "$count starts: $bad ended badly, $reports reports of the checker (in $out)"
[ "$bad" = 0 ] && [ "$reports" = 0 ]
