#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer (the default C++
# compiler, GCC) in build-asan/, with line tables for the reports (-g1: a third quicker to build
# than full debug information),
# and runs every test there. Any report of either sanitizer fails its test. Extra arguments go to
# ctest (e.g. -R soak). With SANITIZE_CONFIGURE_ONLY=1 it only configures build-asan/.
#
# std::array, std::vector and std::string indexing is checked too (_GLIBCXX_ASSERTIONS), so that an
# index past the end fails even where it stays inside an object. The benchmarks are not built here.
# Leak reports are on; scripts/sanitizers/lsan.supp suppresses only leaks inside Qt, fontconfig and
# SDL themselves (see that file).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-asan
jobs=${SANITIZE_BUILD_JOBS:-$(nproc)}
cxxflags="-O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
cflags="-O1 -fsanitize=address,undefined -fno-omit-frame-pointer"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/scripts/sanitizers/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_C_FLAGS_DEBUG="-g1" -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
# scripts/soak.sh only needs the configuration, then builds its one program.
[ "${SANITIZE_CONFIGURE_ONLY:-0}" = 1 ] && exit 0
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
