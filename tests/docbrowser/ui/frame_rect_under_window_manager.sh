#!/usr/bin/env bash
# falbrune under a window manager with its window rectangle saved (Options,
# FrameRect): three sessions in a row, each on a listing, open at that
# rectangle and write the same one back when a signal ends them, the window
# neither moving nor growing from one session to the next.
# Arguments: the build folder, the test data folder. Run by
# tests/support/with_window_manager.sh. Exit 77 (skipped) without xdotool,
# xwininfo or xprop.
set -u
build=$1 data=$2
for tool in xdotool xwininfo xprop base64 od; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
. "$(dirname "$0")/../../support/program_window.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
conf=$work/home/config/quorvane/falbrune.conf

# The rectangle as the settings keep it: four little-endian int32, left,
# top, right, bottom, in the config file's encoding of bytes (base64).
write_rect() {
  local v bytes=""
  for v in "$@"; do
    bytes+=$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))
  done
  printf '[Options]\nFrameRect=%s\n' "$(printf "$bytes" | base64 -w0)" >"$conf"
}
saved_rect() {
  sed -n 's/^FrameRect=//p' "$conf" | tr -d '\r' | base64 -d 2>/dev/null | od -An -t d4 | xargs
}

result=0
for rect in "300 200 1100 800" "100 100 600 500"; do
  rm -rf "$work/home"
  private_home "$work/home" "$build"
  cp "$data/docbrowser/diffamp_errors.OUT" "$work/home/data/"
  read -r left top right bottom <<<"$rect"
  write_rect $left $top $right $bottom
  for session in 1 2 3; do
    what="FrameRect $rect, session $session"
    if ! start_program "$work/falbrune.log" "" falbrune "$work/home/data/diffamp_errors.OUT"; then
      echo "$what: falbrune showed no window"
      cat "$work/falbrune.log"
      result=1
      break
    fi
    # The window manager frames and places it after it shows.
    sleep 1.5
    # The saved rectangle is the frame's, decorations included.
    read -r x y w h extents <<<"$(client_geometry "$program_window")"
    IFS=, read -r el er et eb <<<"${extents:-0,0,0,0}"
    shown="$((x - el)) $((y - et)) $((x + w + er)) $((y + h + eb))"
    if [ "$shown" != "$rect" ]; then
      echo "$what: the window's frame is at $shown (client ${w}x$h at $x,$y, decorations $extents), not at $rect"
      result=1
    fi
    kill -TERM "$program_pid"
    timeout 30 tail --pid="$program_pid" -f /dev/null
    wait "$program_pid" 2>/dev/null
    saved=$(saved_rect)
    if [ "$saved" != "$rect" ]; then
      echo "$what: wrote FrameRect $saved back, not $rect"
      result=1
    fi
  done
done
exit $result
