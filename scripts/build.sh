#!/usr/bin/env bash
# Configures (the first time) and builds the optimised tree in build/: everything, or only the
# targets named (e.g. scripts/build.sh mirelon). Ninja shows its progress; it configures again
# by itself when a CMakeLists.txt changed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
if [ ! -f build/build.ninja ]; then
  echo "== Configuring build/ (CMake)"
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if [ $# -eq 0 ]; then
  echo "== Building everything in build/ (the game, the tools, the tests, the benchmarks)"
  cmake --build build -j"$(nproc)"
else
  cmake --build build -j"$(nproc)" --target "$@"
fi
