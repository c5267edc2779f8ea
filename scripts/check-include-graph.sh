#!/usr/bin/env bash
# Checks the include graph between the folders of the tree: no cycle among them, and the puzzle
# rules (game/core) include nothing of the board objects, the hosts or the launcher.
#
#   scripts/check-include-graph.sh [SOURCE_DIR]
#
# Every quoted include that names a file of the tree is an edge from the including file's folder
# to the included file's folder. Prints the edges between folders and exits 1 on a cycle or a
# forbidden edge.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

edges=$(
  find game textlib platform tools tests fuzz bench \( -name '*.cpp' -o -name '*.h' \) -print 2>/dev/null |
    while read -r file; do
      from=$(dirname "$file")
      sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
        while read -r included; do
          [[ -f $included ]] || continue  # beside the file, generated, or outside the tree
          to=$(dirname "$included")
          [[ $to == "$from" ]] || echo "$from $to"
        done
    done | sort -u
)

echo "Folder includes:"
echo "$edges" | sed 's/ / -> /; s/^/  /'

status=0
forbidden=$(echo "$edges" | awk '$1 == "game/core" && $2 != "textlib" && $2 != "platform"')
if [[ -n $forbidden ]]; then
  echo "game/core includes outside the rules:"
  echo "$forbidden" | sed 's/ / -> /; s/^/  /'
  status=1
fi
if ! loop=$(echo "$edges" | tsort 2>&1 >/dev/null) || [[ -n $loop ]]; then
  echo "The folders include each other in a cycle:"
  echo "$loop" | sed 's/^/  /'
  status=1
fi
[[ $status -eq 0 ]] && echo "No cycle."
exit $status
