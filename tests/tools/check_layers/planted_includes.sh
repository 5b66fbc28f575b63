#!/usr/bin/env bash
# Builds a small tree under the real cmake/layers.txt and plants, for every
# rule of that file, one include that breaks it: the check must pass on the
# tree before the plant and fail, naming the planted line, after it.
set -euo pipefail
src=$1
work=$2
check=$src/tools/check_layers.sh
rules=$src/cmake/layers.txt

fail() { echo "FAIL: $*" >&2; exit 1; }

fresh_tree() {
  rm -rf "$work"
  mkdir -p "$work/cmake"
  cp "$rules" "$work/cmake/layers.txt"
}

# $1 file, $2 included path: the check passes on the tree as it is, and
# fails naming $1 once $1 includes $2.
expect_refused() {
  local file=$1 target=$2 out
  "$check" "$work" >/dev/null || fail "the tree was refused before $file included $target"
  mkdir -p "$work/$(dirname "$file")"
  echo "#include \"$target\"" >> "$work/$file"
  if out=$("$check" "$work"); then
    fail "$file including $target was not refused"
  fi
  grep -qF "$file:" <<<"$out" || fail "the refusal does not name $file: $out"
  echo "refused: $out"
}

planted=0
while read -r kind name rest; do
  case "$kind" in
    layers)
      read -r -a layers <<<"$rest"
      n=${#layers[@]}
      [ "$n" -ge 2 ] || continue
      low=${layers[0]} high=${layers[$((n - 1))]}
      # The lowest layer reaching for the highest.
      fresh_tree
      mkdir -p "$work/$name/$low" "$work/$name/$high"
      echo '#pragma once' > "$work/$name/$high/top.h"
      echo '#include "'"$name/$low"'/base.h"' > "$work/$name/$high/uses_base.h"
      echo '#pragma once' > "$work/$name/$low/base.h"
      expect_refused "$name/$low/base.cpp" "$name/$high/top.h"
      # Each layer reaching one step up.
      for ((i = 0; i + 1 < n; i++)); do
        fresh_tree
        expect_refused "$name/${layers[$i]}/step.cpp" "$name/${layers[$((i + 1))]}/next.h"
      done
      planted=$((planted + 1))
      ;;
    folder)
      # A folder reaching into one it may not include (another program).
      fresh_tree
      allowed=" $name $rest "
      other=""
      while read -r k2 n2 _; do
        if [ "$k2" = folder ] && [[ "$allowed" != *" $n2 "* ]]; then other=$n2; break; fi
      done < <(grep -E '^folder[[:space:]]' "$rules")
      if [ -n "$other" ]; then
        expect_refused "$name/reach.cpp" "$other/anything.h"
        planted=$((planted + 1))
      fi
      ;;
  esac
done < <(sed 's/#.*//' "$rules" | grep -E '^(folder|layers)[[:space:]]')

# A grant opens one sub-folder to another and nothing wider: the rest of the
# granting folder, and the granted folder's other parts, stay closed.
while read -r _ from to _; do
  fresh_tree
  mkdir -p "$work/$from"
  echo "#include \"$to/granted.h\"" > "$work/$from/granted.cpp"
  "$check" "$work" >/dev/null || fail "$from including $to was refused though granted"
  top=${from%%/*} other=${to%%/*}
  expect_refused "$top/outside_the_grant.cpp" "$to/granted.h"
  fresh_tree
  expect_refused "$from/wider.cpp" "$other/beyond_the_grant/any.h"
  planted=$((planted + 1))
done < <(sed 's/#.*//' "$rules" | grep -E '^grant[[:space:]]')

# The model database's own code never sees the schematic editor's state.
fresh_tree
expect_refused "modeldb/model_database.cpp" "schematic/model/schematic_state.h"

# Logic never includes a ui header, even of its own folder.
fresh_tree
expect_refused "common/logic.cpp" "common/ui/window.h"

[ "$planted" -gt 0 ] || fail "cmake/layers.txt holds no rule to plant against"
echo "$planted rules refused a planted include"
