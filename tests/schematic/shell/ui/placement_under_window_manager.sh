#!/usr/bin/env bash
# galder32 under a window manager, its window saved not maximised at a
# place of its own (WindowShowMode=1, WindowShowPos): it opens there, at that
# size, and writes the same place back when it closes.
# Arguments: the build folder. Run by tests/support/with_window_manager.sh.
# Exit 77 (skipped) without xdotool or xwininfo.
set -u
build=$1
for tool in xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
. "$(dirname "$0")/../../../support/program_window.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
private_home "$work" "$build"
mkdir -p "$work/project"
printf '[Quorvane]\nProjectFolder=%s\n' "$work/project" >"$work/config/quorvane/QUORVANE.INI"
placement_round_trip "$work/galder32.log" 'Quorvane Schematic' galder32 "$work/config/quorvane/QUORVANE.INI" \
  Schematic || { cat "$work/galder32.log"; exit 1; }
