#!/usr/bin/env bash
# Every GoogleTest program is listed for CTest through tobrelle_discover_tests, whose listing limit
# a busy machine cannot reach; GoogleTest's own call, with its 5 s default, would fail the build at
# random there.
#
#   tests/scripts/discovery_check.sh SOURCE_DIR
set -u
top=${1:?source folder}
found=$(grep -rn --include=CMakeLists.txt 'gtest_discover_tests(' "$top" --exclude-dir='build*' |
  grep -v "^$top/CMakeLists.txt:" || true)
if [ -n "$found" ]; then
  echo "call tobrelle_discover_tests instead of gtest_discover_tests:"
  echo "$found"
  exit 1
fi
echo "every test program is listed through tobrelle_discover_tests"
