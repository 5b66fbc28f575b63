#!/usr/bin/env bash
# The File menu of galder32 and mirvo32 with recent files, opened with the
# mouse under a window manager on a display of its own: its first opening
# after the start shows every item, as the second one does (a menu filled
# while the toolkit already showed it came up cut short, with a scroll
# arrow and the last items hidden). The two openings are compared as
# screen pictures; both are kept in the screenshot folder.
# Arguments: the build folder, the screenshot folder. Run by
# tests/support/with_window_manager.sh. Exit 77 (skipped) without xdotool or
# ImageMagick.
set -u
build=$1
shots=${2:-}
for tool in xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
. "$(dirname "$0")/../../support/program_window.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

result=0
for case in "galder32 Schematic" "mirvo32 Orlenta"; do
  set -- $case
  program=$1 section=$2
  home=$work/$program
  private_home "$home" "$build"
  {
    echo "[$section]"
    echo "WindowShowMode=1"
    echo "WindowShowPos=20 20 820 620"
    for n in 1 2 3 4 5; do echo "RecentFile$n=$home/project/recent circuit $n.sch"; done
  } >"$home/config/quorvane/QUORVANE.INI"
  if ! start_program "$home/$program.log" "" "$program"; then
    echo "$program showed no window"
    result=1
    continue
  fi
  pid=$program_pid window=$program_window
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
wait 2>/dev/null
exit $result
