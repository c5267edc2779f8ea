#!/usr/bin/env bash
# Builds the benchmarks optimised (Release) and runs them all, then prints one table.
#
#   scripts/bench.sh [MIN_TIME]       MIN_TIME: seconds each benchmark runs at least (default 0.5)
#
# The build goes to $BENCH_BUILD (default build-bench/), so that the run command's build/ is left
# alone. The table gives each benchmark's wall time and CPU time per iteration and its throughput
# or counters; the raw report of every program stays in $BENCH_BUILD/bench-results/. Benchmarks:
#   frame_bench        one whole game frame per pixel depth (800 x 600), our sprite copies alone,
#                      and SDL2's software blitter doing the same copies (the peer)
#   jamotype_bench     PrintHangul throughput in cells per second
#   stage_bench        stage files loaded, a stage put into play, the click-to-walk path search
#   solver_bench       the solver over the 75 built-in stages (per level and all together)
#   pcx_bench          the title picture decoded by the PCX loader
#   first_frame_bench  from the launcher's start command to the first game frame shown
# Times are wall-clock on whatever else the machine is doing: run it on a quiet machine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
min_time=${1:-0.5}
build=${BENCH_BUILD:-$top/build-bench}
programs=(frame_bench jamotype_bench stage_bench solver_bench pcx_bench first_frame_bench)

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=$(cmake --build "$build" --target help)
available=()
for p in "${programs[@]}"; do
  if grep -q "^$p:" <<<"$targets"; then available+=("$p"); fi
done
cmake --build "$build" -j"${BENCH_BUILD_JOBS:-$(nproc)}" --target "${available[@]}"

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
results=$build/bench-results
mkdir -p "$results"
for p in "${available[@]}"; do
  echo "running $p ..." >&2
  "$build/bin/$p" --benchmark_min_time="$min_time" --benchmark_color=false --benchmark_counters_tabular=false \
    >"$results/$p.txt" 2>"$results/$p.log" || echo "$p failed: see $results/$p.log" >&2
done

# One table from the programs' console reports: each result line is the name, the wall time and
# its unit, the CPU time and its unit, the iterations, then counters (name=value) and the label.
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
echo "reproduce: scripts/bench.sh $min_time   (build in ${build#$top/}/, raw results in ${results#$top/}/)"
