#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
# The tunes, the push sound and the title picture are found in the current directory; the
# build copies them beside the program, so the game starts there.
cd "$top/build/bin"
exec ./mirelon "$@"
