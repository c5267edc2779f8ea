#!/usr/bin/env bash
# The real program on a virtual display, played as a new user would: the launcher opens,
# Ctrl+S starts a game in its window, the arrow keys walk the girl, Tab held shows the overview,
# F11 then writes the keys the game read to the move log, F12 ends the game and the launcher is
# back, and Ctrl+X ends the program with status 0.
# Usage: game_e2e.sh PATH/TO/mirelon    (exit 77 = skipped: no Xvfb, xdotool or ImageMagick)
set -u
program=$1
steps=$(cd "$(dirname "$0")/../common" && pwd)/e2e-steps.sh
source "$(dirname "$steps")/virtual-display.sh"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -u
export QT_QPA_PLATFORM=xcb
# The tunes, the sound and the title are read from the current directory (a copy here, so
# that the move log lands here too); the stages and solutions beside the program.
cp "$(dirname "$1")"/*.Mid "$(dirname "$1")"/*.Wav "$(dirname "$1")"/*.PCX "$WORK" 2>/dev/null
cd "$WORK"
"$1" &
pid=$!
source "$STEPS"
find_launcher
start_game_window
xdotool windowfocus --sync "$game" 2>/dev/null
# The arrows, then F11, until the move log shows the walk: keys sent during the opening zoom may
# be read late or not at all on a busy machine. The walk either shows in the log or has already
# cleared stage 1 (a cleared stage starts its successor with an empty log).
walk_and_log() {
  for key in Up Right Down Left; do
    xdotool keydown --window "$game" "$key"; sleep 0.4; xdotool keyup --window "$game" "$key"
  done
  rm -f "$WORK/AutoGrap.Txt"
  xdotool key --window "$game" F11
}
log_shows_walk() {
  move_log_written "$WORK/AutoGrap.Txt" || return 1
  log=$(cat "$WORK/AutoGrap.Txt")
  [[ "$log" =~ ^\<[0-9]+\> ]] && [[ "$log" =~ [8264] || ! "$log" =~ ^\<1\> ]]
}
retry_until log_shows_walk "F11 wrote no move log of the walk" walk_and_log
import -window "$game" "$WORK/game.png" 2>/dev/null || fail "no picture of the game"
# Tab held shows the overview (the deep sea around the board map); Qt must not take the key.
overview_shown() {
  import -window "$game" "$WORK/overview.png" 2>/dev/null || return 1
  sea=$(convert "$WORK/overview.png" -format '%[pixel:p{2,100}]' info: 2>/dev/null)
  [[ "$sea" == "srgb(28,58,122)" ]]
}
xdotool keydown --window "$game" Tab
wait_for "Tab held did not show the overview" overview_shown
xdotool keyup --window "$game" Tab
xdotool key --window "$game" F12
let_go
expect_launcher_back F12
end_program
INNER
cd "$work" && WORK="$work" STEPS="$steps" XDG_RUNTIME_DIR="$work" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
  on_virtual_display 1024x768x24 bash "$work/run.sh" "$program"
