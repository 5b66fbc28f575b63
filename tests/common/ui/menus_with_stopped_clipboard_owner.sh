#!/usr/bin/env bash
# The Edit menus of galder32 and pelrot32 open at once while the program
# that owns the clipboard is stopped (SIGSTOP): a Paste item that asked the
# owner for its formats and waited kept its menu from opening, with a core
# spinning, until the owner went on. The owner is a pelrot32 that copied
# text. Each menu must show within a second of the click (the screen under
# its title changes); the pictures are kept in the screenshot folder.
# Arguments: the build folder, the screenshot folder, the source folder.
# Exit 77 (skipped) without Xvfb, openbox, xdotool, xprop or ImageMagick.
set -u
build=$1
shots=${2:-}
source=${3:-$(dirname "$0")/../../..}
for tool in xvfb-run Xvfb openbox xdotool xprop import compare convert; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/tests/data/texteditor/rc_filter.cir" "$work/owner.cir"

cat >"$work/drive.sh" <<'EOF'
set -u
work=$1 build=$2 shots=$3
mkdir -p "$work/config" "$work/data" "$work/cache" "$work/home" "$work/bus"
chmod 700 "$work/bus"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache HOME=$work/home
export QV_BUS_DIR=$work/bus QV_BIN_DIR=$build/bin
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
result=0
# The owner: pelrot32 with its text selected and copied, then stopped.
"$build/bin/pelrot32" "$work/owner.cir" >"$work/owner.log" 2>&1 &
owner=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$owner" --name owner | head -1)
if [ -z "$window" ]; then
  echo "pelrot32 showed no window"
  kill -KILL "$owner" "$wm" 2>/dev/null
  exit 1
fi
timeout 10 xdotool windowactivate --sync "$window"
sleep 1
timeout 10 xdotool key --clearmodifiers ctrl+a ctrl+c
sleep 1
kill -STOP "$owner"

for program in galder32 pelrot32; do
  "$build/bin/$program" >"$work/$program.log" 2>&1 &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -1)
  if [ -z "$window" ]; then
    echo "$program showed no window"
    result=1
    kill -KILL "$pid" 2>/dev/null
    continue
  fi
  timeout 10 xdotool windowactivate --sync "$window"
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
kill "$wm" 2>/dev/null
wait 2>/dev/null
exit $result
EOF
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/drive.sh" "$work" "$build" "$shots"
