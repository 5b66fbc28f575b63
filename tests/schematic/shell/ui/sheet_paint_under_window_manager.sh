#!/usr/bin/env bash
# galder32 on a display of its own with a window manager, driven by real
# mouse moves and keys: the mouse shows its grid point in the status bar,
# then a zoom draws the page again, whose paint writes the view's centre
# there. That write must not repaint the status bar from inside the page's
# paint (under a window manager GTK then crashed the program). Each zoom is
# followed by more input, and an Open dialog at the end shows that the
# program took all of it.
# Arguments: the build folder. Exit 77 (skipped) without Xvfb, openbox,
# xdotool or xprop (tests/support/with_window_manager.sh gives the display).
set -u
build=$1
for tool in xvfb-run Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/quorvane" "$work/data" "$work/cache" "$work/home" "$work/project" "$work/bus"
chmod 700 "$work/bus"
cat >"$work/config/quorvane/QUORVANE.INI" <<EOF
[Quorvane]
ProjectFolder=$work/project
[Schematic]
WindowShowMode=1
WindowShowPos=20 20 1020 740
EOF
cp "$(dirname "$0")/../../../../resources/examples/rc_lowpass.sch" "$work/project/rc.sch"

cat >"$work/drive.sh" <<'EOF'
set -u
work=$1 build=$2
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache HOME=$work/home
export QV_BUS_DIR=$work/bus QV_BIN_DIR=$build/bin
"$build/bin/galder32" "$work/project/rc.sch" >"$work/galder32.log" 2>&1 &
editor=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$editor" | head -1)
result=0
if [ -z "$window" ]; then
  echo "galder32 showed no window"
  result=1
else
  timeout 10 xdotool windowactivate --sync "$window"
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
fi
if [ $result != 0 ]; then cat "$work/galder32.log"; fi
# The Open dialog is modal: the editor is stopped outright.
kill -KILL "$editor" 2>/dev/null
wait "$editor" 2>/dev/null
exit $result
EOF
bash "$(dirname "$0")/../../../support/with_window_manager.sh" bash "$work/drive.sh" "$work" "$build"
