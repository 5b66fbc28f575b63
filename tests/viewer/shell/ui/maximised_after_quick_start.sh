#!/usr/bin/env bash
# mirvo32 under a window manager, saved maximised (WindowShowMode=3): starts
# that end at once ("-qvs" with nothing to load, "-batch" with a file) keep
# that placement, so the next start shows the window maximised.
# Arguments: the build folder. Run by tests/support/with_window_manager.sh.
set -u
build=$1
for tool in xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/quorvane" "$work/data" "$work/cache" "$work/home" "$work/bus"
chmod 700 "$work/bus"
ini=$work/config/quorvane/QUORVANE.INI
printf '[Orlenta]\nWindowShowMode=3\n' >"$ini"
cp "$(dirname "$0")/../../../data/engine/rc_lowpass.RAW" "$work/data/rc.RAW"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache HOME=$work/home
export QV_BUS_DIR=$work/bus QV_BIN_DIR=$build/bin
result=0

# A start that ends at once, then a start that stays: its window must be
# maximised.
check() {
  local what=$1
  shift
  if ! timeout 60 "$build/bin/mirvo32" "$@" >"$work/quick.log" 2>&1; then
    echo "$what: mirvo32 did not end by itself"
    cat "$work/quick.log"
    result=1
  fi
  if ! grep -q '^WindowShowMode=3' "$ini"; then
    echo "$what: the saved placement was replaced:"
    cat "$ini"
    result=1
  fi
  "$build/bin/mirvo32" >"$work/viewer.log" 2>&1 &
  local viewer=$!
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$viewer" --name 'Orlenta' | head -1)
  local state=""
  for _ in $(seq 100); do
    state=$(xprop -id "$window" _NET_WM_STATE 2>/dev/null)
    case $state in *MAXIMIZED_VERT*MAXIMIZED_HORZ* | *MAXIMIZED_HORZ*MAXIMIZED_VERT*) break ;; esac
    sleep 0.05
  done
  case $state in
    *MAXIMIZED_VERT*MAXIMIZED_HORZ* | *MAXIMIZED_HORZ*MAXIMIZED_VERT*) ;;
    *)
      echo "$what: the next start is not maximised: ${state:-no window}"
      result=1
      ;;
  esac
  # A signal closes it as its close box does.
  kill -TERM "$viewer"
  wait "$viewer"
}
check "-qvs with nothing to load" -qvs
check "-batch with a file" -batch "$work/data/rc.RAW"
exit $result
