#!/usr/bin/env bash
# Prints the measures of insight of the 75 built-in stages (`mirelon-tool grade`) beside their
# length: per stage its level, stage, fewest pushes, blocks, decisions, traps (and the deepest),
# the share of forced pushes, the difficulty score and the insight score; then the Spearman rank
# correlation of either score with the fewest pushes (ties ranked by their mean rank).
#
#   scripts/insight-table.sh [TOOL] [DATA_DIR]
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

rows=()
printf '%-6s %5s %6s %6s %9s %5s %5s %7s %10s %7s\n' level stage pushes blocks decisions traps deep forced% difficulty insight
for level in 1 2 3 4 5; do
  for stage in $(seq 1 15); do
    # shellcheck disable=SC2086
    json=$("$tool" grade "$data/Stage$level.Map" "$stage" ${GRADE_OPTIONS:-}) ||
      { echo "grade failed: Stage$level.Map $stage" >&2; exit 1; }
    p=$(field pushes "$json") b=$(field blocks "$json") d=$(field decisions "$json") t=$(field traps "$json")
    k=$(field deepest_trap "$json") f=$(field forced "$json") o=$(field difficulty "$json") n=$(field insight "$json")
    printf '%-6s %5d %6d %6d %9d %5d %5d %7d %10d %7d\n' "IQ $((90 + 10 * level))" "$stage" "$p" "$b" "$d" "$t" "$k" \
      "$((p ? 100 * f / p : 0))" "$o" "$n"
    rows+=("$p $o $n")
  done
done

# Spearman's rho of column 1 against columns 2 and 3: Pearson's of the mean ranks.
printf '%s\n' "${rows[@]}" | awk '
  function rank(col, r,   i, j, k, n, order, tmp) {
    n = NR
    for (i = 1; i <= n; ++i) order[i] = i
    for (i = 2; i <= n; ++i)  # insertion sort of the row numbers by the column
      for (j = i; j > 1 && v[order[j - 1], col] > v[order[j], col]; --j) { tmp = order[j]; order[j] = order[j - 1]; order[j - 1] = tmp }
    for (i = 1; i <= n; i = j) {
      for (j = i; j <= n && v[order[j], col] == v[order[i], col]; ++j) {}
      for (k = i; k < j; ++k) r[order[k]] = (i + j - 1) / 2
    }
  }
  function pearson(a, b,   i, ma, mb, sab, saa, sbb) {
    for (i = 1; i <= NR; ++i) { ma += a[i]; mb += b[i] }
    ma /= NR; mb /= NR
    for (i = 1; i <= NR; ++i) { sab += (a[i] - ma) * (b[i] - mb); saa += (a[i] - ma) ^ 2; sbb += (b[i] - mb) ^ 2 }
    return saa && sbb ? sab / sqrt(saa * sbb) : 0
  }
  { v[NR, 1] = $1; v[NR, 2] = $2; v[NR, 3] = $3 }
  END {
    rank(1, rp); rank(2, ro); rank(3, rn)
    printf "rank correlation with the fewest pushes: difficulty %.2f, insight %.2f\n", pearson(rp, ro), pearson(rp, rn)
  }'
