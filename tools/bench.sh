#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/) and prints one line per
# speed goal: "NAME: project X ms (P threads), reference Y ms (R threads),
# ratio Q, limit L, met", with "(floor F ms)" where the goal measures what
# the machine allows at best; a goal of a fixed time reads "NAME: project X
# ms (P threads), limit T ms, met", with its reference's figures after it
# where it has one; a goal of growth reads "NAME: project grows X times
# (P threads), reference Y times (R threads), ratio Q, limit L, met".
# docs/BENCHMARKS.md says how goals are written and read.
#
#   tools/bench.sh [GOAL-REGEX]     only the goals whose name matches
#
# QV_BENCH_BUILD (build-bench) is the build folder and QV_BENCH_BUILD_TYPE
# (Release) its build type; QV_BENCH_REPETITIONS (7) says how often each
# benchmark runs; the figures are the medians, and a goal's ratio (or
# difference) is the median of its pairs' ratios: the k-th run of the
# project against the k-th run of its reference, which the random order
# puts at about the same point of the program's run.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_deps.sh

build=${QV_BENCH_BUILD:-build-bench}
repetitions=${QV_BENCH_REPETITIONS:-7}
goals=${1:-.*}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${QV_BENCH_BUILD_TYPE:-Release}" -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target benchmarks -j "${QV_BENCH_JOBS:-$(nproc)}"

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

mapfile -t executables < <(find "$build" -path "$build/CMakeFiles" -prune -o -type f -executable -name 'bench_*' -print | sort)
if [ ${#executables[@]} -eq 0 ]; then
  echo "bench.sh: no benchmark executable in $build (is libbenchmark-dev installed?)" >&2
  exit 1
fi

# Benchmarks that draw need a display; without one they get a virtual one.
# It keeps its state between the programs a benchmark starts, as a desktop's
# display does (other clients stay connected to it): by default the virtual
# server starts itself afresh whenever its last client goes, and the next
# program's start would wait for that (-noreset).
runner=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  runner=(xvfb-run -a -s "-screen 0 1600x1200x24 -noreset")
fi
# The starts are timed as a user sees them: under a window manager (openbox
# on a virtual display of its own, where there is no display), which
# maximises the viewer's window as its default placement asks; the first
# plot counted is the first one of the window's final size. The window
# manager stays connected, so that display never starts itself afresh.
start_runner=("${runner[@]}")
if [ -z "${DISPLAY:-}" ]; then
  start_runner=(tests/support/with_window_manager.sh --screen 1600x1200x24)
fi

# Programs the benchmarks start find the suite's other programs and keep
# their settings and caches inside the build folder.
home="$PWD/$build/bench-home"
mkdir -p "$home/config" "$home/data" "$home/cache"
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" QV_NO_VIEWER=1

failed=0
for exe in "${executables[@]}"; do
  name=$(basename "$exe")
  run=("${runner[@]}")
  [ "$name" = bench_viewer_startup ] && run=("${start_runner[@]}")
  # A program holding none of the goals asked for is not run: its empty
  # results would only say so.
  if ! "${run[@]}" "$exe" --benchmark_list_tests --benchmark_filter="^Goal/($goals)/" 2>/dev/null | grep -q '^Goal/'; then
    continue
  fi
  echo "== $name" >&2
  # Project and reference runs are interleaved in random order, so that a
  # change of machine load falls on both sides of a goal alike.
  # The file holds every repetition (the pairs below) besides the medians.
  if ! "${run[@]}" "$exe" --benchmark_filter="^Goal/($goals)/" \
      --benchmark_out="$results/$name.json" --benchmark_out_format=json \
      --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
      --benchmark_format=json --benchmark_display_aggregates_only=true >/dev/null; then
    echo "bench.sh: $name failed" >&2
    failed=1
  fi
done

python3 - "$results" <<'EOF'
import json, os, sys

UNITS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

def ms(b):
    return b["real_time"] * UNITS.get(b.get("time_unit", "ns"), 1e-6)

goals = {}  # name -> {"project": entry, "reference": entry, "floor": entry}
rounds = {}  # (name, side) -> {repetition index: real time in ms}
for file in sorted(f for f in os.listdir(sys.argv[1]) if f.endswith(".json")):
    try:
        with open(os.path.join(sys.argv[1], file)) as f:
            report = json.load(f)
    except (OSError, ValueError):
        print(f"{file[:-5]}: no readable results", file=sys.stderr)
        continue
    for b in report.get("benchmarks", []):
        parts = b.get("run_name", b["name"]).split("/")
        if len(parts) < 3 or parts[0] != "Goal" or parts[2] not in ("project", "reference", "floor"):
            continue
        if b.get("run_type") == "iteration" and not b.get("error_occurred"):
            rounds.setdefault((parts[1], parts[2]), {})[b.get("repetition_index", 0)] = ms(b)
        # The median of the repetitions; a single run has no aggregates.
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("run_type") == "iteration" and b.get("repetitions", 1) > 1 and not b.get("error_occurred"):
            continue
        goals.setdefault(parts[1], {})[parts[2]] = b

def median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2

def paired(name, combine):
    # The median over the pairs of combine(project, reference), the k-th
    # repetition of each side a pair: in the random order of all
    # repetitions both fall at about the same point of the run, and so meet
    # about the same load. None where no repetition has both sides.
    project = rounds.get((name, "project"), {})
    reference = rounds.get((name, "reference"), {})
    both = [combine(project[i], reference[i]) for i in project if i in reference]
    return median(both) if both else None

def threads(b):
    # The threads a side's work ran on (its "threads" counter).
    n = b.get("threads_used")
    return f"{n:g} thread" + ("" if n == 1 else "s") if n is not None else "threads not given"

for name in sorted(goals):
    sides = goals[name]
    project = sides.get("project")
    reference = sides.get("reference")
    broken = [s for s in ("project", "reference") if s in sides and sides[s].get("error_occurred")]
    if broken:
        side = broken[0]
        print(f"{name}: {side} failed: {sides[side].get('error_message', '')}")
        continue
    if project is None:
        print(f"{name}: no project benchmark")
        continue
    x = ms(project)
    own = f"project {x:.2f} ms ({threads(project)})"
    if "reference_ms" in project:
        # A fixed time is the goal; a reference beside it, where there is
        # one, gives its ratio.
        y = project["reference_ms"]
        line = f"{name}: {own}, limit {y:.2f} ms, " + ("met" if x <= y else "NOT met")
        if reference is not None:
            r = ms(reference)
            line += f"; reference {r:.2f} ms ({threads(reference)}), ratio {x / r if r > 0 else float('inf'):.2f}"
        print(line)
        continue
    if reference is None:
        print(f"{name}: {own}, no reference")
        continue
    y = ms(reference)
    ratio = paired(name, lambda p, r: p / r if r > 0 else float("inf"))
    if ratio is None:
        ratio = x / y if y > 0 else float("inf")
    if "growth" in project:
        # Both sides' figures are how much a time grew (as seconds of the
        # manual timing), not times.
        line = (f"{name}: project grows {x / 1000:.2f} times ({threads(project)}), "
                f"reference {y / 1000:.2f} times ({threads(reference)}), ratio {ratio:.2f}")
    else:
        line = f"{name}: {own}, reference {y:.2f} ms ({threads(reference)}), ratio {ratio:.2f}"
    if "limit_extra_ms" in project:
        extra = project["limit_extra_ms"]
        difference = paired(name, lambda p, r: p - r)
        if difference is None:
            difference = x - y
        line += f", difference {difference:.2f} ms, limit +{extra:g} ms, " + ("met" if difference <= extra else "NOT met")
    else:
        limit = project.get("limit_ratio", 1.0)
        line += f", limit {limit:g}, " + ("met" if ratio <= limit else "NOT met")
    # What the machine allows at best, for comparison: no goal.
    floor = sides.get("floor")
    if floor is not None and not floor.get("error_occurred"):
        line += f" (floor {ms(floor):.2f} ms)"
    print(line)
EOF
exit $failed
