#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the suite from there:
# every program and its desktop entry and icon are in place, the manuals and
# help pages lie in share/doc/quorvane and the launcher's Help dialog opens its
# readme and list of examples, a tool compiles an installed example with the
# installed symbols, galder32 starts from the prefix and joins the suite bus,
# and, driven by key presses through the display (xdotool), saves a hierarchy
# schematic as a user part with the installed box symbol and imports a
# Touchstone file with the installed two-port symbol (needs a display).
#   installed_suite.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/qv_install_XXXXXX")
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }

share=$prefix/share/quorvane
for folder in examples symbols models; do
  [ -d "$share/$folder" ] || fail "no $share/$folder"
done
[ -f "$share/models/QUINTABE.MXM" ] || fail "the model database is not installed"
[ ! -e "$share/models/src" ] || fail "the model sources were installed"
[ -f "$share/models/STATSDEFAULT.TXT" ] || fail "the default statistics are not installed"

for program in quorvane galder32 mirvo32 pelrot32 quintabe falbrune; do
  [ -x "$prefix/bin/$program" ] || fail "no program $program"
  entry=$prefix/share/applications/$program.desktop
  [ -f "$entry" ] || fail "no desktop entry for $program"
  exec_word=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$prefix/bin/$exec_word" ] || fail "$entry starts $exec_word, which is not installed"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon $icon for $program"
done
for tool in qvxspice qvnetlist; do
  [ -x "$prefix/bin/$tool" ] || fail "no tool $tool"
done
# The program folder holds programs only: the build tool that makes the
# manuals stays behind, the manuals and pages go to the documents folder,
# where the Help menus and the launcher's Help dialog look for them.
[ ! -e "$prefix/bin/qvmanual" ] || fail "the build tool qvmanual was installed"
doc=$prefix/share/doc/quorvane
for page in UsersGuide.pdf helpschematic.pdf simref.pdf HelpOrlenta.pdf HelpEditor.pdf falbrune.pdf support.htm \
  readme.htm help.css examples.txt; do
  [ -s "$doc/$page" ] || fail "no $page in $doc"
  [ ! -e "$prefix/bin/$page" ] || fail "$page was installed beside the programs"
done
# The set-up installs programs that open them.
[ -n "$(xdg-mime query default application/pdf 2>/dev/null)" ] || fail "no program opens the PDF manuals"
[ -n "$(xdg-mime query default text/html 2>/dev/null)" ] || fail "no program opens the HTML pages"
grep -q rc_lowpass.sch "$doc/examples.txt" || fail "examples.txt lists no examples"
for example in "$share"/examples/*.sch "$share"/examples/*.hsc; do
  grep -q "$(basename "$example")" "$doc/examples.txt" || fail "examples.txt does not list $(basename "$example")"
done

# The installed launcher's Help dialog opens the readme and the list of
# examples: a user's keys on its buttons reach the desktop's handler (here
# one of the test's own, which notes what it was asked to open).
if command -v xdotool >/dev/null; then
  mkdir -p "$work/handler"
  printf '#!/bin/sh\necho "$1" >> "%s"\n' "$work/opened.txt" > "$work/handler/xdg-open"
  chmod +x "$work/handler/xdg-open"
  export XDG_CONFIG_HOME=$work/config
  # The installed launcher looks beside itself, not in the build.
  env -u QV_BIN_DIR PATH="$work/handler:$PATH" "$prefix/bin/quorvane" -help >"$work/quorvane.log" 2>&1 &
  pid=$!
  window=
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) && [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/quorvane.log"; pid=; fail "the installed launcher ended"; }
    sleep 0.1
  done
  [ -n "$window" ] || fail "no Help dialog of the installed launcher"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  # The buttons in order: Information and Contacts (focused first), User's
  # Guide, Simulator Reference, Schematic Editor, Orlenta, Readme File; after
  # a document the focus goes to Close, and the list of examples is the
  # button before it.
  xdotool key --delay 100 Tab Tab Tab Tab Tab space
  for _ in $(seq 1 50); do grep -q readme.htm "$work/opened.txt" 2>/dev/null && break; sleep 0.1; done
  xdotool key --delay 100 shift+Tab space
  for _ in $(seq 1 50); do grep -q examples.txt "$work/opened.txt" 2>/dev/null && break; sleep 0.1; done
  xdotool key Escape
  wait "$pid" 2>/dev/null || true
  pid=
  grep -qx "$doc/readme.htm" "$work/opened.txt" || fail "the launcher did not open readme.htm: $(cat "$work/opened.txt" 2>/dev/null)"
  grep -qx "$doc/examples.txt" "$work/opened.txt" || fail "the launcher did not open examples.txt: $(cat "$work/opened.txt" 2>/dev/null)"
fi

# An installed example compiles with the installed tool (which takes the
# symbols of the installed share folder).
mkdir -p "$work/project"
cp "$share/examples/rc_lowpass.sch" "$work/project/"
(cd "$work/project" && "$prefix/bin/qvnetlist" rc_lowpass.sch) >"$work/netlist.log" 2>&1 ||
  { cat "$work/netlist.log"; fail "qvnetlist from the prefix"; }
ls "$work/project" | grep -qi '\.cir$' || fail "no netlist made"

# The editor starts from the prefix and joins a bus of the test's own; its
# settings and user parts stay in the test's folder.
export QV_BUS_DIR=$work/bus
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$QV_BUS_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
cp "$share/examples/rc_section.hsc" "$work/project/"
cp "$(dirname "$0")/../data/schematic/touchstone/amp.s2p" "$work/project/"
(cd "$work/project" && exec "$prefix/bin/galder32" rc_section.hsc) >"$work/galder32.log" 2>&1 &
pid=$!
joined=
for _ in $(seq 1 200); do
  if ls "$QV_BUS_DIR" 2>/dev/null | grep -q "^galder32\.$pid\."; then
    joined=1
    break
  fi
  kill -0 "$pid" 2>/dev/null || { cat "$work/galder32.log"; pid=; fail "galder32 from the prefix ended"; }
  sleep 0.1
done
[ -n "$joined" ] || { cat "$work/galder32.log"; fail "galder32 from the prefix did not join the bus"; }

# The window of galder32 whose title matches, once it is shown, with the
# keyboard's focus.
window() {
  local id
  id=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name "$1" | head -1) ||
    { cat "$work/galder32.log"; fail "no window \"$1\" of galder32"; }
  xdotool windowraise "$id" windowfocus --sync "$id"
}
# Waits for a file to hold a text.
holds() {
  for _ in $(seq 1 300); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/galder32.log"
  fail "$1 does not hold $2"
}
# Presses Return in a dialog until a file holds a text: without a window
# manager a key can reach a dialog before it has the keyboard's focus (after
# a file dialog most of all), so a key that changed nothing is pressed again.
save_until() {
  local id
  for _ in $(seq 1 10); do
    id=$(xdotool search --onlyvisible --pid "$pid" --name "$1" | head -1) || true
    [ -z "$id" ] || xdotool windowraise "$id" windowfocus --sync "$id" key Return || true
    for _ in $(seq 1 30); do
      grep -qF -- "$3" "$2" 2>/dev/null && return 0
      kill -0 "$pid" 2>/dev/null || break 2
      sleep 0.1
    done
  done
  holds "$2" "$3"
}
parts=$XDG_DATA_HOME/quorvane/Parts

# File > Save As User Part: the editor opens on the part with its box symbol
# from the installed library, and saves it where it proposes.
window "^Quorvane Schematic - "
xdotool key --clearmodifiers alt+f u
window "^Edit User Part$"
save_until "^Edit User Part$" "$parts/RC_SECTION.QVP" "*\$STARTSYMBOL"
holds "$parts/RC_SECTION.QVP" "X3pinX2"

# Tools > Import S-Parameters File (the sixth entry of the menu): the file
# named in the open dialog, the part saved as the editor proposes.
window "^Quorvane Schematic - "
xdotool key --clearmodifiers alt+t Down Down Down Down Down Return
window "^Open S Parameter Data File$"
xdotool type "$work/project/amp.s2p"
xdotool key Return
window "^Edit User Part$"
save_until "^Edit User Part$" "$parts/amp.s2p.QVP" "XSPARAM2P"
holds "$parts/amp.s2p.QVP" ".SUBCKT amp p1a p1b p2a p2b"
kill -0 "$pid" 2>/dev/null || fail "galder32 ended early"
echo "installed suite runs from $prefix"
