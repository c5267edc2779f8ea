#!/usr/bin/env bash
# The real program on a virtual display, ended from outside: SIGTERM while a game window is open
# closes it and ends the program as that signal (status 143 in the shell), SIGINT at the launcher
# ends it as SIGINT (130), SIGHUP as SIGHUP (129); with nothing unsaved no recovered set is written.
# Usage: ending_e2e.sh PATH/TO/mirelon    (exit 77 = skipped: no Xvfb or xdotool)
set -u
program=$1
steps=$(cd "$(dirname "$0")/../common" && pwd)/e2e-steps.sh
source "$(dirname "$steps")/virtual-display.sh"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "skipped: needs xvfb-run and xdotool"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -u
export QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$WORK/data"
cp "$(dirname "$1")"/*.Mid "$(dirname "$1")"/*.Wav "$(dirname "$1")"/*.PCX "$WORK" 2>/dev/null
cd "$WORK"
source "$STEPS"
# ends_as SIGNAL STATUS GAME: sends the signal (with a game window open when GAME is "game") and
# expects the program to end with the shell's status for it.
ends_as() {
  "$PROGRAM" &
  pid=$!
  find_launcher
  [ "$3" = game ] && start_game_window
  kill -s "$1" "$pid"
  wait_for "the program did not end after $1" program_ended
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq "$2" ] || fail "after $1 the status was $status, not $2"
  [ ! -e "$WORK/data/Tobrelle/recovered.mdf" ] || fail "a recovered set was written with nothing unsaved"
}
ends_as TERM 143 game
ends_as INT 130 launcher
ends_as HUP 129 launcher
INNER
cd "$work" && WORK="$work" STEPS="$steps" PROGRAM="$program" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy \
  on_virtual_display 1024x768x24 bash "$work/run.sh" "$program"
