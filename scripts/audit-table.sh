#!/usr/bin/env bash
# Prints the stage audit (`mirelon-tool audit --json`) of every shipped stage as a table: the
# five built-in levels, then the stage sets in data/sets. Per stage the pieces that do nothing
# (blocks, marked cells, inner water), the land never reached, and the goals and blocks not in
# the first frame at 640 x 480; then the totals of each file and of all.
#
#   scripts/audit-table.sh [TOOL] [DATA_DIR]
#
# TOOL defaults to build/bin/mirelon-tool, DATA_DIR to data/ beside this script.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-$root/build/bin/mirelon-tool}
data=${2:-$root/data}
[ -x "$tool" ] || { echo "no tool at $tool (build the target mirelon-tool)" >&2; exit 2; }

# How often `kind` names one of the idle pieces, or the kind of what is off screen, in a JSON line.
count() { grep -o "\"$1\":\\[[^]]*\\]" <<<"$3" | grep -o "\"kind\":\"$2\"" | wc -l; }
cells() { grep -o '"unreached_land":\[[^]]*\]' <<<"$1" | grep -o '"col"' | wc -l; }

header() { printf '%-14s %5s %6s %6s %6s %9s %7s %7s %s\n' file stage blocks marked water unreached goal blocks status; }
all=(0 0 0 0 0 0 0)
table() {
  local file=$1 name=$2 json b m w u g o s
  local -a sum=(0 0 0 0 0 0 0)
  local lines
  lines=$("$tool" audit "$file" --json)
  [ -n "$lines" ] || { echo "audit failed: $file" >&2; return 1; }
  while read -r json; do
    b=$(count idle block "$json") m=$(count idle marked "$json") w=$(count idle water "$json")
    u=$(cells "$json") g=$(( $(count off_screen toilet "$json") + $(count off_screen pile "$json") ))
    o=$(count off_screen block "$json")
    s=$(sed -n 's/.*"status":"\([^"]*\)".*/\1/p' <<<"$json")
    [ "$(grep -o '"undecided":\[[^]]*\]' <<<"$json")" = '"undecided":[]' ] || s="$s, some not judged"
    printf '%-14s %5s %6d %6d %6d %9d %7d %7d %s\n' "$name" "$(sed -n 's/^{"stage":\([0-9]*\).*/\1/p' <<<"$json")" \
      "$b" "$m" "$w" "$u" "$g" "$o" "$s"
    local v=("$b" "$m" "$w" "$u" "$g" "$o" "$(( b + m + w + u + g + o > 0 ))")
    for i in 0 1 2 3 4 5 6; do sum[i]=$(( sum[i] + v[i] )); all[i]=$(( all[i] + v[i] )); done
  done <<<"$lines"
  printf '%-14s %5s %6d %6d %6d %9d %7d %7d %d stages with a finding\n' "$name" total "${sum[@]}"
}

header
for level in 1 2 3 4 5; do table "$data/Stage$level.Map" "Stage$level.Map" || exit 1; done
for set in "$data"/sets/*.mdf; do
  [ -f "$set" ] && { table "$set" "$(basename "$set")" || exit 1; }
done
printf '%-14s %5s %6d %6d %6d %9d %7d %7d %d stages with a finding\n' all total "${all[@]}"
exit 0
