#!/usr/bin/env bash
# The long soak: random games on the headless host under AddressSanitizer and
# UndefinedBehaviorSanitizer (built by scripts/sanitize.sh's configuration in build-asan/), with the
# objects and the board checked after every frame and the heap watched over the run.
#
#   scripts/soak.sh [FRAMES] [SEED]      defaults: 1000000 frames, seed 1
#
# The built-in level files and the solution file are taken from data/ when they are there. Prints
# a progress line every 100000 frames and the figures at the end; fails when a check failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:-1000000}
seed=${2:-1}
build=$top/build-asan
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ ! -f "$build/build.ninja" ]; then
  SANITIZE_CONFIGURE_ONLY=1 "$top/scripts/sanitize.sh"  # the sanitizer build's configuration
fi
cmake --build "$build" -j"${SOAK_BUILD_JOBS:-$(nproc)}" --target soak
"$build/bin/soak" --frames "$frames" --seed "$seed" --data "$top/data" --report 100000
