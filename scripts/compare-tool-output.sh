#!/usr/bin/env bash
# Runs `mirelon-tool replay`, `path` and `shot` on all 75 built-in stages with two builds of the
# tool and compares every output byte for byte. Exit status 0 when all are identical.
#
#   scripts/compare-tool-output.sh REFERENCE_TOOL NEW_TOOL [DATA_DIR]
#
# DATA_DIR holds Stage1.Map .. Stage5.Map and AutoSol.Txt (default: data/ beside this script).
# Each stage is replayed with its stored solution at several walk frames and with a fixed
# wandering string; walks are searched to a spread of cells; the first frame is drawn at the
# default size, and for one stage per level also large, at 8 bits, with the menu, in the editor
# and with the pointer on a cell.
set -u
ref=${1:?reference tool}
new=${2:?new tool}
data=${3:-$(cd "$(dirname "$0")/.." && pwd)/data}
work=$(mktemp -d)
keep=${KEEP_OUTPUT:-}
[[ -n $keep ]] && echo "outputs in $work" || trap 'rm -rf "$work"' EXIT

# The solution of stage $2 of level $1, expanded ("!" form: a digit and a count character).
solution() {
  awk -v level="[$1]" -v stage="$2" '
    { sub(/\r$/, "") }
    /^\[[0-9]+\]$/ { inside = ($0 == level && !seen[$0]++); n = 0; next }
    inside && length($0) > 0 && ++n == stage {
      if (substr($0, 1, 1) != "!") { print; exit }
      out = ""
      for (i = 2; i <= length($0); i++) {
        c = substr($0, i, 1)
        if (c ~ /[0-9]/) { k = substr($0, i + 1, 1); if (k !~ /[0-9]/) break; for (j = 0; j < k; j++) out = out c; i++ }
        else out = out c
      }
      print substr(out, 1, 255); exit
    }' "$data/AutoSol.Txt"
}

# Runs one case with both tools; the name is the output file's base name.
failures=0
cases=0
run_case() {
  local name=$1
  shift
  local args=("$@")
  for side in ref new; do
    local tool=$ref
    [[ $side == new ]] && tool=$new
    local out=("${args[@]//@OUT@/$work/$side.$name.png}")
    "$tool" "${out[@]}" >"$work/$side.$name.out" 2>"$work/$side.$name.err"
    echo "$?" >"$work/$side.$name.rc"
  done
  cases=$((cases + 1))
  local f
  for f in out err rc png; do
    [[ -e $work/ref.$name.$f || -e $work/new.$name.$f ]] || continue
    if ! cmp -s "$work/ref.$name.$f" "$work/new.$name.$f"; then
      echo "DIFFERENT: $name ($f): ${args[*]}"
      failures=$((failures + 1))
      return
    fi
  done
}

wander="8888#2222#4444#6666#8#8#2#2#4#4#6#6#88884444222266668246#"
targets=("0 0" "8 8" "16 16" "0 16" "16 0" "3 12" "12 3" "5 5" "11 11" "8 2" "2 8")
for level in 1 2 3 4 5; do
  map=$data/Stage$level.Map
  for stage in $(seq 1 15); do
    commands=$(solution "$level" "$stage")
    for walk in 1 2 3 7 40; do
      run_case "replay-$level-$stage-w$walk" replay "$map" "$stage" "${commands:-\$}" --walk-frame "$walk"
    done
    run_case "wander-$level-$stage" replay "$map" "$stage" "$wander"
    for t in "${targets[@]}"; do
      read -r col row <<<"$t"
      run_case "path-$level-$stage-$col-$row" path "$map" "$stage" "$col" "$row"
    done
    run_case "shot-$level-$stage" shot "$map" "$stage" @OUT@
  done
  run_case "shot-$level-large8" shot "$map" 1 @OUT@ --size 800 --depth 8
  run_case "shot-$level-menu" shot "$map" 2 @OUT@ --menu --depth 16
  run_case "shot-$level-edit" shot "$map" 3 @OUT@ --edit --hover 8,9 --depth 24
  run_case "shot-$level-hover" shot "$map" 4 @OUT@ --hover 9,8
done
echo "$cases cases, $failures different"
[[ $failures -eq 0 ]]
