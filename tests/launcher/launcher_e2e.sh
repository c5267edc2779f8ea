#!/usr/bin/env bash
# The real program on a virtual display: its launcher window appears with the caption
# "Tobrelle", and Ctrl+X (the exit item) ends the program with status 0.
# Usage: launcher_e2e.sh PATH/TO/mirelon    (exit 77 = skipped: no Xvfb or xdotool)
set -u
program=$1
steps=$(cd "$(dirname "$0")/../common" && pwd)/e2e-steps.sh
source "$(dirname "$steps")/virtual-display.sh"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -u
# The test command runs the other tests on the offscreen platform; this one needs X.
export QT_QPA_PLATFORM=xcb
"$1" &
pid=$!
source "$STEPS"
find_launcher
# A busy machine may map the window late: the keys are sent again until the program ends.
end_program
INNER
cd "$work" && STEPS="$steps" XDG_RUNTIME_DIR="$work" on_virtual_display 1024x768x24 \
  bash "$work/run.sh" "$program"
