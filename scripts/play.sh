#!/usr/bin/env bash
# Installs what is missing of the game's packages (scripts/packages-game.txt, not the test list),
# builds only what the game needs (the program, the text library and the data; not the tests,
# tools and benchmarks) and starts the game. Without a display the program says so in one line
# and exits 1.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
echo "== Checking the Debian packages of scripts/packages-game.txt"
"$top/scripts/setup.sh" game
echo "== Building the game in build/: the program, the text library and the data"
"$top/scripts/build.sh" mirelon
echo "== Starting the game (build/bin/mirelon)"
# The tunes, the push sound and the title picture are read from the current directory, and the
# move log (F11) is written there: the game starts in build/bin, where the build put the data.
cd "$top/build/bin"
exec ./mirelon "$@"
