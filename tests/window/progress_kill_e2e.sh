#!/usr/bin/env bash
# The real program on a virtual display, ended by a signal right after a clear, as a logout, a
# kill or a crash would end it: the launcher starts IQ 100 stage 1, the arrow keys walk the girl
# along its corridor to the toilet, and as soon as progress.txt (under XDG_DATA_HOME, a scratch
# folder here) shows the clear, the program gets SIGNAL. The file must still hold the clear, whole,
# with no temporary file left beside it.
# Usage: progress_kill_e2e.sh PATH/TO/mirelon TERM|KILL    (exit 77 = skipped: no Xvfb or xdotool)
set -u
program=$1 signal=$2
steps=$(cd "$(dirname "$0")/../common" && pwd)/e2e-steps.sh
source "$(dirname "$steps")/virtual-display.sh"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/packages-test.txt)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -u
export QT_QPA_PLATFORM=xcb
# The tunes and the sound are read from the current directory; the stages beside the program.
cp "$(dirname "$1")"/*.Mid "$(dirname "$1")"/*.Wav "$(dirname "$1")"/*.PCX "$WORK" 2>/dev/null
cd "$WORK"
"$1" &
pid=$!
source "$STEPS"
progress=$XDG_DATA_HOME/Tobrelle/progress.txt
find_launcher
start_game_window
# Stage 1 is a corridor: up to its end, right round the bend, down to the toilet. Walking into its
# walls does nothing, so the walk clears the stage from wherever an earlier try left her, however
# many keys a busy machine lost.
walk_to_the_toilet() {
  xdotool windowfocus --sync "$game" 2>/dev/null
  for key in Up Up Up Up Up Up Up Right Right Right Down Down Down Down Down Down Down; do
    xdotool key --window "$game" "$key" 2>/dev/null
    sleep 0.15
  done
}
stage_1_recorded() { grep -qE '^1 1 [0-9]+ 0$' "$progress" 2>/dev/null; }
retry_until stage_1_recorded "the clear of stage 1 did not reach $progress" walk_to_the_toilet
kill -"$SIGNAL" "$pid"
wait_for "SIG$SIGNAL did not end the program" program_ended
wait "$pid" 2>/dev/null
pid=""
text=$(cat "$progress")
[[ "$text" =~ ^"Tobrelle progress 1"$'\n'"1 1 "[0-9]+" 0"$ ]] || fail "after SIG$SIGNAL $progress holds: $text"
leftovers=$(find "$(dirname "$progress")" -mindepth 1 ! -name progress.txt ! -name progress.txt.lock)
[ -z "$leftovers" ] || fail "left beside the progress after SIG$SIGNAL: $leftovers"
let_go
echo "stage 1's clear kept after SIG$SIGNAL: ${text##*$'\n'}"
INNER
cd "$work" && WORK="$work" STEPS="$steps" SIGNAL="$signal" XDG_RUNTIME_DIR="$work" XDG_DATA_HOME="$work/data" \
  SDL_AUDIODRIVER=dummy on_virtual_display 1024x768x24 bash "$work/run.sh" "$program"
