#!/usr/bin/env bash
# galder32 on a display of its own with a window manager, driven by real
# keys and mouse moves, saving its files:
#  - a save during a move (an area of the page picked up with Ctrl+M and
#    carried by the mouse, then Ctrl+S, then Esc) leaves the file and the
#    screen alike: the file holds the parts where they were, and a save after
#    the Esc writes them there too; on a one-page and a two-page schematic.
#    The same move dropped with a click does move them, so the input reaches
#    the page;
#  - a hierarchy schematic (.hsc) named on the command line keeps its
#    hierarchy flag and block name after Ctrl+S;
#  - a file name holding blanks and double quotes, given as one argument,
#    opens that file.
# Arguments: the build folder. Run by tests/support/with_window_manager.sh.
# Exit 77 (skipped) without xdotool.
set -u
build=$1
command -v xdotool >/dev/null || { echo "no xdotool: skipped"; exit 77; }
. "$(dirname "$0")/../../../support/program_window.sh"
examples="$(cd "$(dirname "$0")/../../../../resources/examples" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
schematic_home "$work" "$build" AutoSave=0

result=0
editor=
window=

fail() {
  echo "FAIL: $*"
  result=1
}

# Starts galder32 on its arguments and waits for its window.
start() {
  start_program "$work/galder32.log" 'Quorvane Schematic' galder32 "$@" ||
    { fail "galder32 showed no window for $*"; return 1; }
  editor=$program_pid window=$program_window
  sleep 0.5
}

stop() {
  [ -n "$editor" ] && kill -KILL "$editor" 2>/dev/null
  wait "$editor" 2>/dev/null
  editor=
}

key() { timeout 10 xdotool key --clearmodifiers "$@"; sleep 0.3; }
move() { timeout 10 xdotool mousemove --window "$window" "$1" "$2"; sleep 0.2; }

# Ctrl+S, and the wait for the file to be replaced (a save renames a new
# file over it).
save() {
  local file=$1 before
  before=$(stat -c %i "$file")
  key ctrl+s
  for _ in $(seq 100); do
    [ "$(stat -c %i "$file")" != "$before" ] && return 0
    sleep 0.1
  done
  fail "Ctrl+S did not save $file"
}

# Where the file holds every part.
parts() { "$build/bin/schdump" "$1" | grep -E '^ *part ' | sed 's/ box .*//'; }

# The whole page picked up with the area tool and carried along.
pick_up_and_carry() {
  key F3
  move 40 110
  timeout 10 xdotool mousedown 1
  move 400 400
  move 990 725
  timeout 10 xdotool mouseup 1
  sleep 0.3
  key ctrl+m
  move 600 500
  move 660 560
}

for example in rc_lowpass two_page; do
  file="$work/project/$example.sch"
  cp "$examples/$example.sch" "$file"
  original=$(parts "$file")
  [ -n "$original" ] || fail "$example: no parts read"

  # The move dropped: the parts go, so the input reaches them.
  start "$file" || continue
  pick_up_and_carry
  timeout 10 xdotool click 1
  sleep 0.3
  save "$file"
  [ "$(parts "$file")" != "$original" ] || fail "$example: the dropped move moved nothing"
  stop
  cp "$examples/$example.sch" "$file"

  # Saved during the move, then Esc.
  start "$file" || continue
  pick_up_and_carry
  save "$file"
  during=$(parts "$file")
  key Escape
  save "$file"
  after=$(parts "$file")
  [ "$during" = "$original" ] || fail "$example: the save during the move wrote the parts on their way:
$during"
  [ "$after" = "$original" ] || fail "$example: after Esc the page does not show the parts where they were:
$after"
  stop
done

# A hierarchy schematic named on the command line.
hsc="$work/project/section.hsc"
cp "$examples/rc_section.hsc" "$hsc"
header() { od -An -t d4 -j 20 -N 4 "$1" | tr -d ' '; dd if="$1" bs=1 skip=24 count=64 2>/dev/null | tr -d '\0'; }
before=$(header "$hsc")
if start "$hsc"; then
  save "$hsc"
  [ "$(header "$hsc")" = "$before" ] || fail "the .hsc lost its hierarchy data: $(header "$hsc")"
  stop
fi

# One argument holding blanks and double quotes is one file name.
quoted="$work/project/my \"a\" b.sch"
cp "$examples/rc_lowpass.sch" "$quoted"
if start "$quoted"; then
  title=$(xdotool getwindowname "$window")
  [ "$title" = "Quorvane Schematic - $quoted" ] || fail "the quoted name opened as: $title"
  stop
fi

if [ $result != 0 ]; then cat "$work/galder32.log"; fi
wait 2>/dev/null
exit $result
