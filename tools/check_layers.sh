#!/usr/bin/env bash
# Fails on every #include that points from a lower layer into a higher one,
# by the rules of cmake/layers.txt:
#   tools/check_layers.sh [SOURCE_ROOT]
# Prints one line per offending include (file:line: what and why) and exits
# with 1 when there is one, 0 when the tree keeps its layers.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
rules=$root/cmake/layers.txt
[ -f "$rules" ] || { echo "check_layers: no $rules" >&2; exit 2; }

cd "$root"
find . \( -path ./build -o -path './build-*' -o -path ./.git -o -path ./tests -o -path ./tools \) -prune \
    -o -type f \( -name '*.h' -o -name '*.cpp' \) -print |
  sed 's|^\./||' | sort |
  xargs -r grep -nH -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' |
  awk -v rules="$rules" '
    BEGIN {
      while ((getline line < rules) > 0) {
        sub(/#.*/, "", line)
        n = split(line, w, /[[:space:]]+/)
        k = 0
        for (i = 1; i <= n; i++) if (w[i] != "") f[++k] = w[i]
        if (k < 2) continue
        if (f[1] == "folder") {
          known[f[2]] = 1
          for (i = 3; i <= k; i++) may[f[2] "/" f[i]] = 1
        } else if (f[1] == "grant") {
          for (i = 3; i <= k; i++) granted[++grants] = f[2] "/\t" f[i] "/"
        } else if (f[1] == "layers") {
          layered[f[2]] = 1
          for (i = 3; i <= k; i++) rank[f[2] "/" f[i]] = i - 2
        }
      }
      bad = 0
    }
    function top(p) { sub(/\/.*/, "", p); return p }
    function second(p) { sub(/^[^\/]*\//, "", p); sub(/\/.*/, "", p); return p }
    function isui(p) { return p ~ /(^|\/)ui\// }
    function prefixed(p, pre) { return substr(p, 1, length(pre)) == pre }
    function grants_it(   g, pair) {
      for (g = 1; g <= grants; g++) {
        split(granted[g], pair, "\t")
        if (prefixed(file, pair[1]) && prefixed(target, pair[2])) return 1
      }
      return 0
    }
    function report(why) { print file ":" lineno ": includes \"" target "\": " why; bad = 1 }
    {
      # grep -nH gives file:line:text
      split($0, parts, ":")
      file = parts[1]; lineno = parts[2]
      target = $0
      sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
      if (target !~ /\//) next  # a file of its own folder by a bare name
      from = top(file); to = top(target)
      if (!(to in known)) next  # not one of ours (system or third-party header)
      if (isui(target) && !isui(file)) report("logic never includes ui")
      if (from != to) {
        if (!((from "/" to) in may) && !grants_it()) report(from "/ may not include " to "/")
        next
      }
      if (!(from in layered)) next
      a = from "/" second(file); b = to "/" second(target)
      if (!(a in rank)) { report("layer of " file " is not listed in cmake/layers.txt"); next }
      if (!(b in rank)) { report("layer of " target " is not listed in cmake/layers.txt"); next }
      if (rank[b] > rank[a]) report("the " second(file) " layer is below the " second(target) " layer")
    }
    END { exit bad }
  '
