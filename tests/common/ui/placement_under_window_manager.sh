#!/usr/bin/env bash
# galder32 and mirvo32 under a window manager, each with its window saved
# not maximised at a place of its own (WindowShowMode=1, WindowShowPos): it
# opens there, at that size, and writes the same place back when it closes,
# session after session.
# Arguments: the build folder. Run by tests/support/with_window_manager.sh.
# Exit 77 (skipped) without xdotool or xwininfo.
set -u
build=$1
for tool in xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
. "$(dirname "$0")/../../support/program_window.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
result=0
for program in "galder32 Schematic Quorvane.Schematic" "mirvo32 Orlenta Orlenta"; do
  read -r name section title <<<"$program"
  rm -rf "$work/home"
  private_home "$work/home" "$build"
  mkdir -p "$work/home/project"
  printf '[Quorvane]\nProjectFolder=%s\n' "$work/home/project" >"$work/home/config/quorvane/QUORVANE.INI"
  placement_round_trip "$work/$name.log" "$title" "$name" "$work/home/config/quorvane/QUORVANE.INI" "$section" ||
    { cat "$work/$name.log"; result=1; }
done
exit $result
