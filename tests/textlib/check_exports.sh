#!/usr/bin/env bash
# Fails unless the shared library's dynamic symbol table defines exactly the seven exports.
set -euo pipefail
library=$1
expected="FinalizeJt InitializeJt InitializeJtEx InitializeJtHandle PrintHangul SetHangulMode SetHangulUnit"
actual=$(nm -D --defined-only "$library" | awk '{print $3}' | sort | xargs)
if [ "$actual" != "$expected" ]; then
  echo "exported: $actual"
  echo "expected: $expected"
  exit 1
fi
echo "exports: $actual"
