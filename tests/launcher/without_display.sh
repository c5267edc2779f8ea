#!/usr/bin/env bash
# Runs PROGRAM [ARGS...] with no display in its environment (DISPLAY, WAYLAND_DISPLAY and
# QT_QPA_PLATFORM removed) and prints its standard output, then each line of its standard error
# after "stderr: ", then "exit status N", for CTest's PASS_REGULAR_EXPRESSION to match whole.
set -u
err=$(mktemp)
trap 'rm -f "$err"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" 2>"$err"
status=$?
sed 's/^/stderr: /' "$err"
echo "exit status $status"
