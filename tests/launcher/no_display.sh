#!/usr/bin/env bash
# The program started where Qt would find no display: each case must end with exit status 1 and
# exactly one line on stderr saying so, nothing on stdout, and no abort.
#
#   tests/launcher/no_display.sh MIRELON
set -u
mirelon=${1:?path of mirelon}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A display number nothing serves here: no socket and no lock file of an X server.
free=
for n in $(seq 4700 4799); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then free=$n && break; fi
done
[ -n "$free" ] || { echo "skipped: no free X display number in 4700..4799"; exit 77; }

failures=0
# check NAME PATTERN [VARIABLE=VALUE... --] [ARGS...]: PATTERN is a bash pattern for the one line.
check() {
  local name=$1 pattern=$2
  shift 2
  local settings=()
  if [[ " $* " == *" -- "* ]]; then
    while [ "$1" != -- ]; do settings+=("$1") && shift; done
    shift
  fi
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${settings[@]}" SDL_AUDIODRIVER=dummy \
    "$mirelon" "$@" >"$work/out" 2>"$work/err" </dev/null
  local status=$? problems=()
  local lines
  lines=$(wc -l <"$work/err")
  [ "$status" = 1 ] || problems+=("exit status $status, expected 1")
  [ "$lines" = 1 ] || problems+=("$lines lines on stderr, expected 1")
  # shellcheck disable=SC2053  # the expectation is a pattern
  [[ $(<"$work/err") == $pattern ]] || problems+=("the line does not match: $pattern")
  ! grep -qiE 'abort|core dump|reinstall' "$work/err" || problems+=("Qt's abort message")
  [ ! -s "$work/out" ] || problems+=("stdout: $(<"$work/out")")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok: $name: $(<"$work/err")"
  else
    echo "FAIL: $name"
    printf '  %s\n' "${problems[@]}"
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
  fi
}

advice='*; start it from a desktop session, or run it under a virtual display: xvfb-run mirelon'
check "no display at all" \
  "mirelon: no graphical display found (DISPLAY and WAYLAND_DISPLAY are unset)$advice"
check "DISPLAY names a display nothing serves" \
  "mirelon: cannot open the X display \":$free\" (*)$advice" DISPLAY=":$free" --
check "-display names one" "mirelon: cannot open the X display \":$free\" (*)$advice" -display ":$free"
check "the xcb platform asked for without DISPLAY" "mirelon: no X display to open (*)$advice" QT_QPA_PLATFORM=xcb --
# Past the check Qt's own failure still ends in the one line.
check "a platform that is not installed" \
  "mirelon: the graphical display could not be opened (Qt could not start its platform \"nowhere\")$advice" \
  QT_QPA_PLATFORM=nowhere --
check "-platform naming one" "mirelon: the graphical display could not be opened (*\"nowhere\")$advice" \
  -platform nowhere
check "a Wayland display nothing serves" "mirelon: the graphical display could not be opened (*)$advice" \
  WAYLAND_DISPLAY="tobrelle-test-nowhere-$free" XDG_RUNTIME_DIR="$work" --

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all cases passed"
