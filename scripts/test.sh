#!/usr/bin/env bash
# Installs what is missing (the game's packages and the test list's), builds, and runs every test:
# the optimised build in build/ with CTest; the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ (scripts/sanitize.sh); and a short run of every fuzz
# target with libFuzzer in build-fuzz/ (scripts/fuzz.sh, FUZZ_SMOKE_SECONDS each, default 10). Every
# part runs even when an earlier one failed; the exit status is non-zero when any did.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
echo "== Checking the Debian packages of scripts/packages-game.txt and scripts/packages-test.txt"
"$top/scripts/setup.sh" game test || exit 1
"$top/scripts/build.sh" || exit 1
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
failed=()
echo "== Running every test of build/ with CTest"
ctest --test-dir "$top/build" --output-on-failure -j"$(nproc)" || failed+=("tests (build/)")
# A test that hangs under the sanitizers fails after fifteen minutes instead of holding the run; the
# limit is a guard against hangs, far past what any test takes on a busy machine.
echo "== Building build-asan/ with the sanitizers and running every test there"
"$top/scripts/sanitize.sh" --timeout 900 || failed+=("tests under the sanitizers (build-asan/)")
echo "== Building the fuzz targets in build-fuzz/ and fuzzing each for ${FUZZ_SMOKE_SECONDS:-10} s"
"$top/scripts/fuzz.sh" "${FUZZ_SMOKE_SECONDS:-10}" || failed+=("fuzz smoke (build-fuzz/)")
if [ ${#failed[@]} -ne 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "all tests, the sanitizer run and the fuzz smoke passed"
