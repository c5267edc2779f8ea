#!/usr/bin/env bash
# Configures and builds the optimised tree in build/: everything, or only the targets named
# (scripts/build.sh mirelon builds the game alone). Ninja shows its progress.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
# Configuring again takes a second and picks up folders added since the last run.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ $# -eq 0 ]; then
  echo "== Building everything in build/ (the game, the tools, the tests, the benchmarks)"
  cmake --build build -j"$(nproc)"
else
  cmake --build build -j"$(nproc)" --target "$@"
fi
