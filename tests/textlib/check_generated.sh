#!/usr/bin/env bash
# Runs the table and font generators and compares their output with the checked-in files.
# Exit 77 (skipped) when Unifont's hex glyphs are not installed.
set -euo pipefail
tablegen=$1 fontgen=$2 textlib=$3
unifont=/usr/share/unifont/unifont.hex
if [ ! -r "$unifont" ]; then
  echo "skipped: $unifont not installed (Debian package unifont)"
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$tablegen" "$out"
"$fontgen" "$unifont" "$out/BuiltinFonts.cpp"
status=0
for file in HangulCodeTable.inc KsSymbolTable.inc BuiltinFonts.cpp; do
  if ! cmp -s "$out/$file" "$textlib/$file"; then
    echo "differs from the generator's output: textlib/$file"
    diff "$out/$file" "$textlib/$file" | head -20 || true
    status=1
  fi
done
exit $status
