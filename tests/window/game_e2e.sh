#!/usr/bin/env bash
# The real program on a virtual display, played as a new user would: the launcher opens,
# Ctrl+S starts a game in its window, the arrow keys walk the girl, Tab held shows the overview,
# F11 then writes the keys the game read to the move log, F12 ends the game and the launcher is
# back, and Ctrl+X ends the program with status 0.
# Usage: game_e2e.sh PATH/TO/mirelon    (exit 77 = skipped: no Xvfb, xdotool or ImageMagick)
set -u
program=$1
steps=$(cd "$(dirname "$0")/../common" && pwd)/e2e-steps.sh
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
sleep 1
xdotool windowfocus --sync "$game" 2>/dev/null
for key in Up Right Down Left; do
  xdotool keydown --window "$game" "$key"; sleep 0.4; xdotool keyup --window "$game" "$key"
done
sleep 0.3
import -window "$game" "$WORK/game.png" 2>/dev/null || fail "no picture of the game"
# Tab held shows the overview (the deep sea around the board map); Qt must not take the key.
xdotool keydown --window "$game" Tab; sleep 0.5
import -window "$game" "$WORK/overview.png" 2>/dev/null || fail "no picture of the overview"
xdotool keyup --window "$game" Tab
sea=$(convert "$WORK/overview.png" -format '%[pixel:p{2,100}]' info: 2>/dev/null)
[[ "$sea" == "srgb(28,58,122)" ]] || fail "Tab held did not show the overview: $sea"
xdotool key --window "$game" F11
for _ in $(seq 50); do grep -q '\$' "$WORK/AutoGrap.Txt" 2>/dev/null && break; sleep 0.1; done
log=$(cat "$WORK/AutoGrap.Txt" 2>/dev/null)
[[ "$log" =~ ^\<[0-9]+\> ]] || fail "F11 wrote no move log: $log"
# The walk either shows in the log or has already cleared stage 1 (a cleared stage starts
# its successor with an empty log).
[[ "$log" =~ [8264] || ! "$log" =~ ^\<1\> ]] || fail "the game read no arrow key: $log"
xdotool key --window "$game" F12
for _ in $(seq 50); do
  xdotool search --onlyvisible --name 'Team Vantrel' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name 'Team Vantrel' >/dev/null 2>&1 && fail "F12 did not end the game"
xdotool search --onlyvisible --name '^Tobrelle$' >/dev/null 2>&1 || fail "the launcher did not come back"
end_program
INNER
cd "$work" && WORK="$work" STEPS="$steps" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy \
  xvfb-run -a -n $((100 + RANDOM % 400)) -s "-screen 0 1024x768x24" bash "$work/run.sh" "$program"
