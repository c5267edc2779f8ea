#!/usr/bin/env bash
# The real program on a virtual display: its launcher window appears with the caption
# "Tobrelle", and Ctrl+X (the exit item) ends the program with status 0.
# Usage: launcher_e2e.sh PATH/TO/mirelon    (exit 77 = skipped: no Xvfb or xdotool)
set -u
program=$1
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
window=$(timeout 20 xdotool search --sync --name '^Tobrelle$' | head -1)
if [ -z "$window" ]; then echo "no launcher window"; kill "$pid"; exit 1; fi
# A busy machine may map the window late: the keys are sent again until the program ends.
for attempt in 1 2 3 4 5; do
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --window "$window" ctrl+x
  for _ in $(seq 20); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; exit $?; fi
    sleep 0.1
  done
done
echo "Ctrl+X did not end the program"; kill "$pid"; exit 1
INNER
# A random first display number keeps parallel runs of xvfb-run from picking the same one.
cd "$work" && XDG_RUNTIME_DIR="$work" xvfb-run -a -n $((100 + RANDOM % 400)) -s "-screen 0 1024x768x24" \
  bash "$work/run.sh" "$program"
