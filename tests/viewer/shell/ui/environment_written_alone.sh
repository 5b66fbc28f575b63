#!/usr/bin/env bash
# mirvo32 writes its environment, and lets the toolkit write it, only while
# it runs no other thread: a write may move the list and free the old one
# under a reader (the font configuration read on a thread of its own reads
# it as it starts). Started as a launcher with start-up notification starts
# it, on a listing, with every write noted by a preloaded watch.
# Arguments: the build folder, the watch library, the test data folder.
set -u
build=$1 watch=$2 data=$3
command -v xdotool >/dev/null || { echo "no xdotool: skipped"; exit 77; }
source "$(dirname "$0")/../../../support/program_window.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
private_home "$work" "$build"
cp "$data/viewer/listing/ngspice_batch.lis" "$work/data/"
log=$work/writes.log
: >"$log"
export DESKTOP_STARTUP_ID=quorvane-test_TIME0
QV_ENVIRONMENT_WRITE_LOG=$log LD_PRELOAD=$watch "$build/bin/mirvo32" "$work/data/ngspice_batch.lis" \
  >"$work/viewer.log" 2>&1 &
viewer=$!
if [ -z "$(timeout 30 xdotool search --sync --onlyvisible --pid "$viewer" --name Orlenta | head -1)" ]; then
  echo "mirvo32 showed no window"
  cat "$work/viewer.log"
  kill -KILL "$viewer"
  exit 1
fi
# The first plots and the bus are up by then.
sleep 2
kill -TERM "$viewer"
timeout 30 tail --pid="$viewer" -f /dev/null
wait "$viewer"
result=0
# The watch worked: the viewer's own write and the toolkit's removal of the
# start-up notice are there.
for write in "setenv GDK_GL" "unsetenv DESKTOP_STARTUP_ID"; do
  grep -q "^$write " "$log" || { echo "no \"$write\" noted"; result=1; }
done
if grep -v ' threads=1$' "$log"; then
  echo "the environment was written while other threads ran (above)"
  result=1
fi
exit $result
