#!/usr/bin/env bash
# Builds the benchmarks optimised (Release) and runs them all, then prints two tables: the speed
# goals with our figure, the peer's, the ratio and whether each is met, and every benchmark's result.
#
#   scripts/bench.sh [MIN_TIME]       MIN_TIME: seconds each benchmark runs at least (default 0.5)
#
# The build goes to $BENCH_BUILD (default build-bench/ of this checkout); a folder inside another
# checkout is refused. The raw report of every program stays in $BENCH_BUILD/bench-results/.
# Benchmarks:
#   frame_bench        our sprite copies, whole frames, zoom and set-up against SDL2 doing the same
#                      work (one colour-keyed RLE surface per picture; the whole sheet without RLE),
#                      sides interleaved round by round in one run, in thread CPU time
#   jamotype_bench     PrintHangul throughput in cells per second
#   stage_bench        stage files loaded, a stage put into play, the click-to-walk path search
#   solver_bench       the solver over the 75 built-in stages (per level and all together)
#   pcx_bench          the title picture decoded by the PCX loader
#   first_frame_bench  from the launcher's start command to the first game frame shown (Qt window)
# The machine may be busy with other work: the goals use CPU time and ratios within one run. With
# BENCH_CALLGRIND=1 the frame benchmarks also run under valgrind's callgrind, and a second goal table
# gives instructions per frame of each side (the inclusive cost of the functions OurSprites and
# PeerSprites, OurFrame and PeerFrame, OurZoom and PeerZoom), which a busy machine cannot disturb.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
min_time=${1:-0.5}
build=${BENCH_BUILD:-$top/build-bench}
mkdir -p "$build"
build=$(cd "$build" && pwd)
owner=$(git -C "$build" rev-parse --show-toplevel 2>/dev/null || true)
if [ -n "$owner" ] && [ "$owner" != "$top" ]; then
  echo "bench.sh: $build lies inside another checkout ($owner); choose a folder of this one" >&2
  exit 2
fi
programs=(frame_bench jamotype_bench stage_bench solver_bench pcx_bench first_frame_bench)

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=$(cmake --build "$build" --target help)
available=()
for p in "${programs[@]}"; do
  if grep -q "^$p:" <<<"$targets"; then available+=("$p"); fi
done
extra=()
if grep -q "^host_display_tests:" <<<"$targets"; then extra+=(host_display_tests); fi
cmake --build "$build" -j"${BENCH_BUILD_JOBS:-$(nproc)}" --target "${available[@]}" "${extra[@]}" >&2

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
results=$build/bench-results
mkdir -p "$results"
for p in "${available[@]}"; do
  echo "running $p ..." >&2
  "$build/bin/$p" --benchmark_min_time="$min_time" --benchmark_color=false --benchmark_counters_tabular=false \
    --benchmark_out="$results/$p.csv" --benchmark_out_format=csv \
    >"$results/$p.txt" 2>"$results/$p.log" || echo "$p failed: see $results/$p.log" >&2
done
identical="not built"
if [ ${#extra[@]} -gt 0 ]; then
  echo "running the frame identity test ..." >&2
  if "$build/bin/host_display_tests" --gtest_filter='FrameIdentity*' >"$results/frame_identity.log" 2>&1; then
    identical="yes"
  else
    identical="NO (see $results/frame_identity.log)"
  fi
fi

# ---- The goals, from frame_bench's CSV report (counters ours_us, peer_us, ratio_min, ratio_med,
# floor_us) and first_frame_bench's.
goals() {
  awk -F, -v identical="$identical" '
    function cell(name) { return $(column[name]) }
    function row(goal, what, ours, peer, ratio, limit, floor,   met) {
      met = ratio <= limit ? "met" : "NOT met"
      printf "| %-34s | %-44s | %9.1f us | %9.1f us | %5.2f (min %5.2f) | <= %.1f | %-7s | %s |\n",
             goal, what, ours, peer, ratio, cell("ratio_min"), limit, met, floor == "" ? sprintf("%12s", "-") : sprintf("%9.1f us", floor)
    }
    FNR == 1 { file++ }
    { gsub(/"/, "") }
    /^name,/ { for (i = 1; i <= NF; i++) column[$i] = i; next }
    file == 1 && $1 ~ /^BM_Blits\// && cell("error_occurred") == "" {
      split($1, a, "/")
      if (a[4] == 0) row("blits <= 0.6 x SDL2 RLE per picture", cell("label"), cell("ours_us"), cell("peer_us"), cell("ratio_med"), 0.6, cell("floor_us"))
      else printf "| %-34s | %-44s | %9.1f us | %9.1f us | %5.2f (min %5.2f) | %6s | %-7s | %9.1f us |\n",
             "(blits against the keyed sheet)", cell("label"), cell("ours_us"), cell("peer_us"), cell("ratio_med"), cell("ratio_min"), "-", "-", cell("floor_us")
    }
    file == 1 && $1 ~ /^BM_Frame\// && cell("error_occurred") == "" {
      row("whole frame <= 0.8 x SDL2 same work", cell("label"), cell("ours_us"), cell("peer_us"), cell("ratio_med"), 0.8, "")
    }
    file == 1 && $1 ~ /^BM_Zoom\// && cell("error_occurred") == "" {
      row("zoom <= 0.8 x SDL_SoftStretch", cell("label"), cell("ours_us"), cell("peer_us"), cell("ratio_med"), 0.8, cell("floor_us"))
    }
    file == 1 && $1 ~ /^BM_SetUpAndFirstFrame\// && cell("error_occurred") == "" {
      ms = cell("real_time")
      printf "| %-34s | %-44s | %9.2f ms | %12s | %18s | < 10 ms | %-7s | %12s |\n",
             "set-up + first frame < 10 ms CPU", cell("label"), ms, "-", "-", ms < 10 ? "met" : "NOT met", "-"
    }
    file == 1 && $1 ~ /^BM_/ && cell("error_occurred") != "" { printf "| %-34s | %s: %s\n", $1, "failed", cell("error_message") }
    file == 2 && $1 ~ /^BM_LauncherToFirstFrame/ && cell("error_occurred") == "" {
      printf "| %-34s | %-44s | %9.2f ms | %12s | %18s | %7s | %-7s | %12s |\n",
             "(the same in the Qt window, CPU)", cell("label"), cell("cpu_time"), "-", "-", "-", "-", "-"
    }
    END {
      printf "| %-34s | %-44s | %12s | %12s | %18s | %7s | %-7s | %12s |\n",
             "frames pixel-identical", "fast copies against plain ones, random walks", "-", "-", "-", "all", identical ~ /^yes/ ? "met" : "NOT met", "-"
    }' "$@"
}

printf '\n| %-34s | %-44s | %12s | %12s | %18s | %7s | %-7s | %12s |\n' goal case ours peer "ratio median" goal met floor
printf '|%s|%s|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..36})" "$(printf -- '-%.0s' {1..46})" \
  "$(printf -- '-%.0s' {1..14})" "$(printf -- '-%.0s' {1..14})" "$(printf -- '-%.0s' {1..20})" \
  "$(printf -- '-%.0s' {1..9})" "$(printf -- '-%.0s' {1..9})" "$(printf -- '-%.0s' {1..14})"
if [ -f "$results/frame_bench.csv" ]; then
  goals "$results/frame_bench.csv" $([ -f "$results/first_frame_bench.csv" ] && echo "$results/first_frame_bench.csv")
fi
echo "frame identity: $identical"

# ---- The same goals in instructions per frame, when asked for and valgrind is there.
if [ "${BENCH_CALLGRIND:-0}" = 1 ] && command -v valgrind >/dev/null && command -v callgrind_annotate >/dev/null &&
   [ -x "$build/bin/frame_bench" ]; then
  echo "counting instructions under callgrind ..." >&2
  inclusive() {  # the inclusive instruction count of a function of the frame benchmark in a profile
    callgrind_annotate --inclusive=yes "$1" 2>/dev/null | awk -v name="$2" '
      index($0, "(anonymous namespace)::" name "(") { gsub(/,/, "", $1); print $1; exit }'
  }
  printf '\n| %-34s | %-26s | %14s | %14s | %6s | %7s | %-7s |\n' goal case "ours (instr.)" "peer (instr.)" ratio goal met
  printf '|%s|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..36})" "$(printf -- '-%.0s' {1..28})" \
    "$(printf -- '-%.0s' {1..16})" "$(printf -- '-%.0s' {1..16})" "--------" "---------" "---------"
  cases=()
  for stage in 0 1; do for depth in 0 1 2 3; do cases+=("BM_Blits/$depth/$stage/0 OurSprites PeerSprites 0.6"); done; done
  for stage in 0 1; do for depth in 0 1 2 3; do cases+=("BM_Frame/$depth/$stage/ OurFrame PeerFrame 0.8"); done; done
  for depth in 0 1 2 3; do cases+=("BM_Zoom/$depth/ OurZoom PeerZoom 0.8"); done
  for c in "${cases[@]}"; do
    read -r name ours peer limit <<<"$c"
    profile="$results/callgrind.$(tr '/' '_' <<<"$name").out"
    valgrind --tool=callgrind --callgrind-out-file="$profile" "$build/bin/frame_bench" \
      --benchmark_filter="^$name" >/dev/null 2>&1 || { echo "| $name | callgrind run failed"; continue; }
    a=$(inclusive "$profile" "$ours")
    b=$(inclusive "$profile" "$peer")
    [ -n "$a" ] && [ -n "$b" ] || { echo "| $name | no counts"; continue; }
    depth=$(cut -d/ -f2 <<<"$name")
    stage=$(cut -d/ -f3 <<<"$name")
    label="$((8 * (depth + 1))) bits"
    case "$name" in BM_Zoom*) ;; *) label="$label, $([ "$stage" = 0 ] && echo busiest || echo median) stage" ;; esac
    awk -v goal="$(cut -d/ -f1 <<<"$name" | sed 's/BM_Blits/blits/; s/BM_Frame/whole frame/; s/BM_Zoom/zoom/')" \
        -v label="$label" -v a="$a" -v b="$b" -v limit="$limit" 'BEGIN {
      r = a / b
      printf "| %-34s | %-26s | %14.0f | %14.0f | %6.2f | <= %.1f | %-7s |\n", goal " <= " limit " x peer", label,
             a / 160, b / 160, r, limit, r <= limit ? "met" : "NOT met"
    }'
  done
  echo "(instructions per frame: each side's timed work runs 160 times per case)"
fi

# ---- Every benchmark: the name, the wall time and its unit, the CPU time and its unit, the
# iterations, then counters (name=value) and the label, from the programs' console reports.
printf '\n| %-18s | %-40s | %12s | %12s | %s\n' program benchmark "time" "CPU" "throughput, counters, label"
printf '|%s|%s|%s|%s|%s\n' "$(printf -- '-%.0s' {1..20})" "$(printf -- '-%.0s' {1..42})" \
  "$(printf -- '-%.0s' {1..14})" "$(printf -- '-%.0s' {1..14})" "------------------------------"
for p in "${available[@]}"; do
  awk -v program="$p" '
    /^BM_/ && NF >= 6 {
      rest = ""
      for (i = 7; i <= NF; i++) rest = rest (rest == "" ? "" : " ") $i
      printf "| %-18s | %-40s | %9s %-2s | %9s %-2s | %s\n", program, $1, $2, $3, $4, $5, rest
    }
    /^BM_/ && NF < 6 { printf "| %-18s | %s\n", program, $0 }' "$results/$p.txt"
done
missing=()
for p in "${programs[@]}"; do [[ " ${available[*]} " == *" $p "* ]] || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] || echo "not built here (missing packages or folders): ${missing[*]}"
echo
echo "reproduce: scripts/bench.sh $min_time   (build in $build, raw results in $results)"
