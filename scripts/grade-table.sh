#!/usr/bin/env bash
# Prints the table of measures of every stage (`mirelon-tool grade`): the five built-in levels,
# then the stage sets in data/sets, each followed by the medians of its 15 stages.
#
#   scripts/grade-table.sh [TOOL] [DATA_DIR]
#
# TOOL defaults to build/bin/mirelon-tool, DATA_DIR to data/ beside this script. Extra options
# for `grade` (such as --samples 1000) may be given in GRADE_OPTIONS.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-$root/build/bin/mirelon-tool}
data=${2:-$root/data}
[ -x "$tool" ] || { echo "no tool at $tool (build the target mirelon-tool)" >&2; exit 2; }

# The value of a key of a flat JSON object on one line.
field() { sed -n "s/.*\"$1\":\\([^,}]*\\).*/\\1/p" <<<"$2"; }

# The median of numbers, one a line (the lower middle one of an even count).
median() { sort -g | awk '{ v[NR] = $0 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

table() {
  local file=$1 title=$2 stage json
  local -a pushes=() positions=() dead=() chance=() score=()
  printf '\n%s\n' "$title"
  printf '%5s %6s %5s %9s %8s %6s %9s %6s %10s\n' stage pushes steps positions complete dead% random% first difficulty
  for stage in $(seq 1 15); do
    # shellcheck disable=SC2086
    json=$("$tool" grade "$file" "$stage" ${GRADE_OPTIONS:-}) || { echo "grade failed: $file $stage" >&2; return 1; }
    local p s n c d w f fw sc
    p=$(field pushes "$json") s=$(field steps "$json") n=$(field positions "$json") c=$(field complete "$json")
    d=$(field dead_share "$json") w=$(field random_chance "$json") f=$(field first_pushes "$json")
    fw=$(field winnable_first_pushes "$json") sc=$(field difficulty "$json")
    printf '%5d %6d %5d %9d %8s %6.1f %9.4f %6s %10d\n' "$stage" "$p" "$s" "$n" "$c" \
      "$(awk -v x="$d" 'BEGIN { print 100 * x }')" "$(awk -v x="$w" 'BEGIN { print 100 * x }')" "$fw/$f" "$sc"
    pushes+=("$p") positions+=("$n") dead+=("$d") chance+=("$w") score+=("$sc")
  done
  printf 'median: pushes %s, positions %s, dead %.1f %%, random %.4f %%, difficulty %s\n' \
    "$(printf '%s\n' "${pushes[@]}" | median)" "$(printf '%s\n' "${positions[@]}" | median)" \
    "$(awk -v x="$(printf '%s\n' "${dead[@]}" | median)" 'BEGIN { print 100 * x }')" \
    "$(awk -v x="$(printf '%s\n' "${chance[@]}" | median)" 'BEGIN { print 100 * x }')" \
    "$(printf '%s\n' "${score[@]}" | median)"
}

for level in 1 2 3 4 5; do
  table "$data/Stage$level.Map" "Level $level (IQ $((90 + 10 * level))): Stage$level.Map" || exit 1
done
for set in "$data"/sets/*.mdf; do
  [ -f "$set" ] && { table "$set" "Stage set $(basename "$set")" || exit 1; }
done
exit 0
