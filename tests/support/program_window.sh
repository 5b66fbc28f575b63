# Sourced by the test scripts that start a Quorvane program on a display and
# drive its window with xdotool.

# private_home DIR BUILD: a home of its own under DIR (config/quorvane, data,
# cache, home) and a bus folder only its user may enter, exported together
# with the programs' folder BUILD/bin, so the programs started after it read
# and write nothing of the user's and meet no other test's programs.
private_home() {
  local dir=$1 build=$2
  mkdir -p "$dir/config/quorvane" "$dir/data" "$dir/cache" "$dir/home" "$dir/bus"
  chmod 700 "$dir/bus"
  export XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache HOME=$dir/home
  export QV_BUS_DIR=$dir/bus QV_BIN_DIR=$build/bin
}

# start_program LOG TITLE PROGRAM [ARGS...]: starts $QV_BIN_DIR/PROGRAM on
# ARGS, its output added to LOG, and waits up to 30 seconds for its first
# visible window (with a title matching TITLE unless that is empty), which it
# activates. Sets program_pid and program_window; without a window the
# program is killed and the call fails.
start_program() {
  local log=$1 title=$2 name=$3
  shift 3
  local search=(--sync --onlyvisible --pid)
  "$QV_BIN_DIR/$name" "$@" >>"$log" 2>&1 &
  program_pid=$!
  search+=("$program_pid")
  [ -n "$title" ] && search+=(--name "$title")
  program_window=$(timeout 30 xdotool search "${search[@]}" | head -1)
  if [ -z "$program_window" ]; then
    kill -KILL "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    return 1
  fi
  timeout 10 xdotool windowactivate --sync "$program_window"
}

# schematic_home DIR BUILD [LINE...]: private_home with the project folder
# DIR/project, and settings that give galder32 that folder and a window
# that is not maximised, at 20 20 1020 740; the LINEs go into its section.
schematic_home() {
  local dir=$1 build=$2 line
  shift 2
  private_home "$dir" "$build"
  mkdir -p "$dir/project"
  {
    echo "[Quorvane]"
    echo "ProjectFolder=$dir/project"
    echo "[Schematic]"
    echo "WindowShowMode=1"
    echo "WindowShowPos=20 20 1020 740"
    for line in "$@"; do echo "$line"; done
  } >"$dir/config/quorvane/QUORVANE.INI"
}

# client_geometry WINDOW: "X Y WIDTH HEIGHT EXTENTS" of the window's client
# area on the screen, EXTENTS the window manager's decorations around it
# (_NET_FRAME_EXTENTS: left,right,top,bottom; empty without them).
client_geometry() {
  local info extents
  info=$(xwininfo -id "$1")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  echo "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") $(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")" \
    "$(sed -n 's/.*Width: *//p' <<<"$info") $(sed -n 's/.*Height: *//p' <<<"$info") $extents"
}

# placement_round_trip LOG TITLE PROGRAM INI SECTION: with INI's SECTION
# saying WindowShowMode=1 and WindowShowPos=210 160 1010 760, PROGRAM's
# window must open there (its frame's top left within the window manager's
# frame of that point, the frame, decorations and all, of that size) and,
# closed by a signal as its close box closes it, write that rectangle back;
# three sessions in a row, each starting from what the one before wrote, so
# that nothing creeps from session to session. Prints what differs; fails
# then.
placement_round_trip() {
  local log=$1 title=$2 name=$3 ini=$4 section=$5
  local want_x=210 want_y=160 want_w=800 want_h=600
  local wanted="$want_x $want_y $((want_x + want_w)) $((want_y + want_h))"
  printf '[%s]\nWindowShowMode=1\nWindowShowPos=%s\n' "$section" "$wanted" >>"$ini"
  local ok=0 session
  for session in 1 2 3; do
    start_program "$log" "$title" "$name" || { echo "$name showed no window in session $session"; return 1; }
    local pid=$program_pid window=$program_window x y w h left=0 right=0 top=0 bottom=0 extents
    # The window manager frames and places it after it shows.
    sleep 1.5
    # _NET_FRAME_EXTENTS = left, right, top, bottom of the decorations.
    read -r x y w h extents <<<"$(client_geometry "$window")"
    if [ -n "$extents" ]; then
      IFS=, read -r left right top bottom <<<"$extents"
    fi
    local frame_x=$((x - left)) frame_y=$((y - top)) frame_w=$((w + left + right)) frame_h=$((h + top + bottom))
    if [ $((frame_x - want_x)) -lt -2 ] || [ $((frame_x - want_x)) -gt 2 ] ||
       [ $((frame_y - want_y)) -lt -2 ] || [ $((frame_y - want_y)) -gt 2 ]; then
      echo "$name, session $session: the window's frame is at $frame_x,$frame_y (client $x,$y, frame $extents), not at $want_x,$want_y"
      ok=1
    fi
    if [ "$frame_w" != "$want_w" ] || [ "$frame_h" != "$want_h" ]; then
      echo "$name, session $session: the window's frame is ${frame_w}x$frame_h (client ${w}x$h, frame $extents), not ${want_w}x$want_h"
      ok=1
    fi
    kill -TERM "$pid"
    timeout 30 tail --pid="$pid" -f /dev/null
    wait "$pid" 2>/dev/null
    local saved sx sy sr sb
    saved=$(sed -n "/^\[$section\]/,/^\[/s/^WindowShowPos=//p" "$ini" | tr -d '\r')
    read -r sx sy sr sb <<<"$saved"
    if [ -z "$saved" ] || [ $((sx - want_x)) -lt -2 ] || [ $((sx - want_x)) -gt 2 ] ||
       [ $((sy - want_y)) -lt -2 ] || [ $((sy - want_y)) -gt 2 ] ||
       [ $((sr - sx)) != "$want_w" ] || [ $((sb - sy)) != "$want_h" ]; then
      echo "$name, session $session: wrote WindowShowPos=$saved back, not $wanted"
      ok=1
    fi
  done
  return $ok
}
