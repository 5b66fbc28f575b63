#!/usr/bin/env bash
# Runs a command on a display of its own with openbox as its window manager
# (window placement, frames and maximising are the window manager's), and
# exits with the command's code; 77 (skipped) without Xvfb, openbox or xprop.
# QV_TEST_WINDOW_MANAGER=1 tells the command's tests that one runs.
# Usage: with_window_manager.sh [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGS...]
set -u
screen=1280x1024x24
if [ "${1:-}" = --screen ]; then
  screen=$2
  shift 2
fi
for tool in xvfb-run Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'EOF'
set -u
openbox >/dev/null 2>&1 &
wm=$!
# The window manager is up when the root window names it.
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
QV_TEST_WINDOW_MANAGER=1 "$@"
result=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $result
EOF
xvfb-run -a -s "-screen 0 $screen" bash "$inner" "$@"
