#!/usr/bin/env bash
# The File menu of galder32 and mirvo32 with recent files, opened with the
# mouse under a window manager on a display of its own: its first opening
# after the start shows every item, as the second one does (a menu filled
# while the toolkit already showed it came up cut short, with a scroll
# arrow and the last items hidden). The two openings are compared as
# screen pictures; both are kept in the screenshot folder.
# Arguments: the build folder, the screenshot folder. Exit 77 (skipped)
# without Xvfb, openbox, xdotool, xprop or ImageMagick.
set -u
build=$1
shots=${2:-}
for tool in xvfb-run Xvfb openbox xdotool xprop import compare; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/drive.sh" <<'EOF'
set -u
work=$1 build=$2 shots=$3
openbox >/dev/null 2>&1 &
wm=$!
# The window manager is up when the root window names it.
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
result=0
for case in "galder32 Schematic" "mirvo32 Orlenta"; do
  set -- $case
  program=$1 section=$2
  home=$work/$program
  mkdir -p "$home/config/quorvane" "$home/data" "$home/cache" "$home/home" "$home/bus"
  chmod 700 "$home/bus"
  {
    echo "[$section]"
    echo "WindowShowMode=1"
    echo "WindowShowPos=20 20 820 620"
    for n in 1 2 3 4 5; do echo "RecentFile$n=$home/project/recent circuit $n.sch"; done
  } >"$home/config/quorvane/QUORVANE.INI"
  (
    export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache HOME=$home/home
    export QV_BUS_DIR=$home/bus QV_BIN_DIR=$build/bin
    exec "$build/bin/$program" >"$home/$program.log" 2>&1
  ) &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -1)
  if [ -z "$window" ]; then
    echo "$program showed no window"
    result=1
    kill -KILL "$pid" 2>/dev/null
    continue
  fi
  timeout 10 xdotool windowactivate --sync "$window"
  sleep 1
  # The menu bar's first title, File; each opening is pictured once the
  # menu is up, then closed again.
  for opening in 1 2; do
    timeout 10 xdotool mousemove --window "$window" 16 10 click 1
    sleep 1.5
    import -window root "$home/opening$opening.png"
    # A second click on the title closes the menu; then the pointer leaves
    # the menu bar.
    timeout 10 xdotool click 1
    sleep 0.5
    timeout 10 xdotool mousemove --window "$window" 600 10
    sleep 1
  done
  if [ -n "$shots" ] && [ -d "$shots" ]; then
    cp "$home/opening1.png" "$shots/${program}_file_menu_first_opening.png"
    cp "$home/opening2.png" "$shots/${program}_file_menu_second_opening.png"
  fi
  # A few pixels may differ (a blinking mark); a cut menu differs in
  # thousands.
  differing=$(compare -metric AE "$home/opening1.png" "$home/opening2.png" null: 2>&1 | cut -d' ' -f1)
  if ! [ "${differing%.*}" -lt 200 ] 2>/dev/null; then
    echo "$program: the first File menu differs from the second in $differing pixels"
    cat "$home/$program.log"
    result=1
  fi
  kill "$pid" 2>/dev/null
  sleep 0.5
  kill -KILL "$pid" 2>/dev/null
done
kill "$wm" 2>/dev/null
wait 2>/dev/null
exit $result
EOF
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work" "$build" "$shots"
