#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the suite from there:
# every program and its desktop entry and icon are in place, a tool compiles
# an installed example with the installed symbols, and galder32 starts from
# the prefix and joins the suite bus (needs a display).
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

# An installed example compiles with the installed tool (which takes the
# symbols of the installed share folder).
mkdir -p "$work/project"
cp "$share/examples/rc_lowpass.sch" "$work/project/"
(cd "$work/project" && "$prefix/bin/qvnetlist" rc_lowpass.sch) >"$work/netlist.log" 2>&1 ||
  { cat "$work/netlist.log"; fail "qvnetlist from the prefix"; }
ls "$work/project" | grep -qi '\.cir$' || fail "no netlist made"

# The editor starts from the prefix and joins a bus of the test's own.
export QV_BUS_DIR=$work/bus
mkdir -p "$QV_BUS_DIR"
(cd "$work/project" && exec "$prefix/bin/galder32" rc_lowpass.sch) >"$work/galder32.log" 2>&1 &
pid=$!
for _ in $(seq 1 200); do
  if ls "$QV_BUS_DIR" 2>/dev/null | grep -q "^galder32\.$pid\."; then
    kill -0 "$pid" 2>/dev/null || fail "galder32 ended early"
    echo "installed suite runs from $prefix"
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || { cat "$work/galder32.log"; pid=; fail "galder32 from the prefix ended"; }
  sleep 0.1
done
cat "$work/galder32.log"
fail "galder32 from the prefix did not join the bus"
