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
