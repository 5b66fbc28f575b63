#!/usr/bin/env bash
# The Edit menus of galder32 and pelrot32 open at once while the program
# that owns the clipboard is stopped (SIGSTOP): a Paste item that asked the
# owner for its formats and waited kept its menu from opening, with a core
# spinning, until the owner went on. The owner is a pelrot32 that copied
# text. Each menu must show within a second of the click (the screen under
# its title changes); the pictures are kept in the screenshot folder.
# Arguments: the build folder, the screenshot folder, the source folder.
# Run by tests/support/with_window_manager.sh. Exit 77 (skipped) without
# xdotool or ImageMagick.
set -u
build=$1
shots=${2:-}
source=${3:-$(dirname "$0")/../../..}
for tool in xdotool import compare convert; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
. "$(dirname "$0")/../../support/program_window.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/tests/data/texteditor/rc_filter.cir" "$work/owner.cir"
private_home "$work" "$build"

result=0
# The owner: pelrot32 with its text selected and copied, then stopped.
if ! start_program "$work/owner.log" owner pelrot32 "$work/owner.cir"; then
  echo "pelrot32 showed no window"
  exit 1
fi
owner=$program_pid
sleep 1
timeout 10 xdotool key --clearmodifiers ctrl+a ctrl+c
sleep 1
kill -STOP "$owner"

for program in galder32 pelrot32; do
  if ! start_program "$work/$program.log" "" "$program"; then
    echo "$program showed no window"
    result=1
    continue
  fi
  pid=$program_pid window=$program_window
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # Under the menu bar's second title, Edit, where its menu comes.
  region=300x250+$((X + 40))+$((Y + 30))
  timeout 10 xdotool mousemove --window "$window" 50 10
  sleep 0.5
  import -window root "$work/before.png"
  timeout 10 xdotool click 1
  sleep 1
  import -window root "$work/after.png"
  convert "$work/before.png" -crop "$region" +repage "$work/before_region.png"
  convert "$work/after.png" -crop "$region" +repage "$work/after_region.png"
  if [ -n "$shots" ] && [ -d "$shots" ]; then
    cp "$work/after.png" "$shots/${program}_edit_menu_with_stopped_clipboard_owner.png"
  fi
  changed=$(compare -metric AE "$work/before_region.png" "$work/after_region.png" null: 2>&1 | cut -d' ' -f1)
  if ! [ "${changed%.*}" -gt 2000 ] 2>/dev/null; then
    echo "$program: no Edit menu a second after the click while the clipboard's owner is stopped ($changed pixels changed)"
    result=1
  fi
  timeout 10 xdotool key --clearmodifiers Escape
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done
kill -KILL "$owner" 2>/dev/null
wait 2>/dev/null
exit $result
