#!/usr/bin/env bash
# galder32 on a display of its own with a window manager, driven by real
# mouse moves and keys: the mouse shows its grid point in the status bar,
# then a zoom draws the page again, whose paint writes the view's centre
# there. That write must not repaint the status bar from inside the page's
# paint (under a window manager GTK then crashed the program). Each zoom is
# followed by more input, and an Open dialog at the end shows that the
# program took all of it.
# Arguments: the build folder. Run by tests/support/with_window_manager.sh.
# Exit 77 (skipped) without xdotool.
set -u
build=$1
command -v xdotool >/dev/null || { echo "no xdotool: skipped"; exit 77; }
. "$(dirname "$0")/../../../support/program_window.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
schematic_home "$work" "$build"
cp "$(dirname "$0")/../../../../resources/examples/rc_lowpass.sch" "$work/project/rc.sch"

result=0
if ! start_program "$work/galder32.log" "" galder32 "$work/project/rc.sch"; then
  echo "galder32 showed no window"
  result=1
else
  editor=$program_pid window=$program_window
  for step in 1 2 3 4 5 6; do
    timeout 10 xdotool mousemove --window "$window" $((200 + step * 40)) $((200 + step * 20))
    if [ $((step % 2)) = 1 ]; then key=plus; else key=minus; fi
    timeout 10 xdotool key --clearmodifiers "$key"
  done
  timeout 10 xdotool key --clearmodifiers ctrl+o
  if ! timeout 30 xdotool search --sync --onlyvisible --pid "$editor" --name '^Open Schematic File' >/dev/null; then
    echo "galder32 did not take the input to its end"
    result=1
  fi
  if ! kill -0 "$editor" 2>/dev/null; then
    echo "galder32 died while the page was drawn"
    result=1
  fi
  # The Open dialog is modal: the editor is stopped outright.
  kill -KILL "$editor" 2>/dev/null
  wait "$editor" 2>/dev/null
fi
if [ $result != 0 ]; then cat "$work/galder32.log"; fi
exit $result
