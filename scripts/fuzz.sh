#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address and undefined-behaviour sanitizers
# in build-fuzz/, then runs each target for the given time, one after the other.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     SECONDS per target (default 60); TARGET e.g. stage_file
#
# The test command runs it for a few seconds a target as a smoke; a long run gives each target
# minutes (scripts/fuzz.sh 300). Each target's longest input is set below so that the fuzzer can
# reach every limit of its reader (a solution line past 64 KiB, a stage set past its 13335 bytes).
#
# Each target fuzzes a working corpus in build-fuzz/corpus/NAME, which starts from the checked-in
# fuzz/corpus/NAME and the target's seeds among our data files. A finding is written to
# build-fuzz/findings/NAME/, makes the script fail, and is copied at once into the source tree's
# fuzz/corpus/NAME/ (the script names it): the corpus replay of every other build (CTest's
# fuzz_NAME_corpus) then fails on it too, until the fault or the stale check is fixed, and it stays
# there as a regression case; commit it with the fix. The last lines give, per target, the
# executions, the coverage (edges "cov" and features "ft") and the corpus size.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=$top/build-fuzz
jobs=${FUZZ_BUILD_JOBS:-2}

flags="-O1 -gline-tables-only -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -D_GLIBCXX_ASSERTIONS"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTOBRELLE_FUZZ=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_FLAGS_DEBUG="" -DCMAKE_CXX_FLAGS_DEBUG="" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in "$build"/fuzz-seeds/*.txt; do targets+=("$(basename "$seeds" .txt)"); done
fi

# Longest input per target, past every limit its reader has; others keep libFuzzer's own choice.
declare -A max_len=(
  [commands]=1200          # a stage record (889 bytes) and a 255-character command string
  [solutions]=70000        # a line past the 65536-byte limit
  [stage_file]=13400       # a stage-set file (13335 bytes) and some beyond
  [pcx]=310000             # a whole 640 x 480 frame of single pixels, the header and the palette
  [bitmap]=70000
  [jamotype_fonts]=17600   # both font files whole (1536 + 16000 bytes) and the prefix
  [search]=1200            # a stage record and what the search is asked
  [tool_args]=4096
)

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Leaks inside the libraries' own caches (Qt, SDL, the synthesiser) are set aside as in the sanitizer
# run; a leak in our code is still a finding.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/scripts/sanitizers/lsan.supp:print_suppressions=0}
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
summary=()
failed=0
for name in "${targets[@]}"; do
  corpus=$build/corpus/$name
  findings=$build/findings/$name
  mkdir -p "$corpus" "$findings"
  cp -n "$top/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  while read -r seed; do
    [ -n "$seed" ] && [ -f "$seed" ] && cp -n "$seed" "$corpus"/
  done < "$build/fuzz-seeds/$name.txt"
  log=$build/findings/$name.log
  echo "== fuzz_$name for ${seconds}s"
  # The inputs this run writes are told from those of earlier runs by their time (a second early,
  # for file systems that keep whole seconds).
  started=$build/findings/.$name.started
  touch -d "1 second ago" "$started"
  status=0
  length=()
  [ -n "${max_len[$name]:-}" ] && length=(-max_len="${max_len[$name]}")
  # An input counts as a hang only past two minutes: a busy machine may slow a slow one ten times.
  (cd "$findings" && "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=120 -rss_limit_mb=2048 \
     "${length[@]}" -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1) || status=$?
  runs=$(grep -oE 'stat::number_of_executed_units: +[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1 || echo "?")
  rate=$(grep -oE 'stat::average_exec_per_sec: +[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1 || echo "?")
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' || echo "cov: ? ft: ? corp: ?")
  summary+=("$(printf '%-16s %10s execs %7s/s  %s' "$name" "$runs" "$rate" "$last")")
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "fuzz_$name FOUND A FAULT (exit $status); input in $findings/, log in $log:"
    grep -E 'ERROR|fuzz check failed|runtime error|SUMMARY' "$log" | head -5 || true
    # A crash, a failed check, a leak, a timeout or running out of memory; slow inputs are no fault.
    found=$(find "$findings" -maxdepth 1 -type f -newer "$started" \
              \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
    if [ -z "$found" ]; then
      echo "fuzz_$name wrote no input for it; nothing was kept as a seed"
    fi
    for input in $found; do
      mkdir -p "$top/fuzz/corpus/$name"
      cp "$input" "$top/fuzz/corpus/$name/"
      echo "kept as a seed: fuzz/corpus/$name/$(basename "$input") (the replay test fuzz_${name}_corpus fails on it until fixed; commit it with the fix)"
    done
  fi
done
echo "== fuzz summary (${seconds}s per target)"
printf '%s\n' "${summary[@]}"
exit $failed
