#!/usr/bin/env bash
# Checks that the programs write files only through game/core/FileSave.cpp (SaveFileWhole and
# AppendToFile), which refuse FIFOs, devices and folders, never wait, and treat links alike.
#
#   scripts/check-file-writers.sh [SOURCE_DIR]
#
# Looks in the sources of the game, the launcher, the stage tool and what they link (game/,
# platform/, textlib/, tools/mirelon-tool/, tools/imagefile/) for the ways C, C++, POSIX and Qt
# write a file, and prints each line that uses one outside FileSave.cpp. Exits 1 when it finds one.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

writers='std::w?ofstream|std::w?fstream|\bfopen\(|\bfreopen\(|\bcreat\(|O_WRONLY|O_RDWR|O_CREAT|O_APPEND'
writers+='|\bQFile\b|\bQSaveFile\b|\bQSettings\b|\bQImageWriter\b|\bSDL_RWFromFile\(|std::filesystem::copy'
found=$(
  find game platform textlib tools/mirelon-tool tools/imagefile \( -name '*.cpp' -o -name '*.h' \) -print 2>/dev/null |
    grep -v '^game/core/FileSave\.cpp$' | sort |
    xargs grep -nE "$writers" /dev/null |
    grep -vE '^[^:]+:[0-9]+:[[:space:]]*//'
)
if [[ -n $found ]]; then
  echo "Files written outside SaveFileWhole and AppendToFile (game/core/FileSave.h):"
  echo "$found" | sed 's/^/  /'
  exit 1
fi
echo "Every file the programs write goes through game/core/FileSave.cpp."
