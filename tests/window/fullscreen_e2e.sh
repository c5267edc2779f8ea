#!/usr/bin/env bash
# Full screen and window mode of the real program on a virtual 1024 x 768 screen, with a
# window manager (MODE "wm") or without one (MODE "bare"). For 640 x 480 and 800 x 600 in
# full screen: the game window covers the screen, the screen's middle shows the board, the
# pointer cannot leave the picture, and after F12 the launcher is back and the pointer free.
# In a window: it starts centred and (with a window manager) its close box ends the game.
# Then the window tests' X display cases play full screen with the real pointer, on this screen
# and on a 1920 x 1080 one (640 x 480 shown twice as large) and a 640 x 480 one (800 x 600 shrunk).
# Usage: fullscreen_e2e.sh PATH/TO/mirelon PATH/TO/window_tests MODE
#        (exit 77 = skipped: no Xvfb, xdotool, ImageMagick, or no window manager for "wm")
set -u
program=$1 window_tests=$2 mode=$3
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null || exit 77
[ "$mode" = bare ] || command -v openbox >/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -u
program=$1 window_tests=$2 mode=$3 part=${4:-all}
export QT_QPA_PLATFORM=xcb
cp "$(dirname "$program")"/*.Mid "$(dirname "$program")"/*.Wav "$(dirname "$program")"/*.PCX "$WORK" 2>/dev/null
cd "$WORK"
if [ "$mode" = wm ]; then
  # A busy machine may take seconds to start it.
  openbox --sm-disable >/dev/null 2>&1 &
  for _ in $(seq 300); do xdotool get_num_desktops >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool get_num_desktops >/dev/null 2>&1 || { echo "the window manager did not start"; exit 1; }
fi
pid=""
fail() { echo "$1"; [ -n "$pid" ] && kill "$pid" 2>/dev/null; exit 1; }
x_tests() {
  "$window_tests" --gtest_filter='XDisplayTest.*:WindowTest.AWindowStarts*:WindowTest.TheCloseBox*' ||
    fail "window tests failed on a $(xdotool getdisplaygeometry) screen"
}
if [ "$part" = x-tests ]; then x_tests; exit 0; fi

# Starts the program, ticks the launcher's check boxes at the given points (relative to the
# launcher's client area) and starts a game; sets $launcher and $game.
start_game() {
  "$program" &
  pid=$!
  # The same window found twice in a row: a window manager may still be taking it over.
  launcher="" previous=""
  for _ in $(seq 100); do
    launcher=$(xdotool search --onlyvisible --name '^Tobrelle$' 2>/dev/null | head -1)
    [ -n "$launcher" ] && [ "$launcher" = "$previous" ] && break
    previous=$launcher
    sleep 0.25
  done
  [ -n "$launcher" ] || fail "no launcher window"
  for point in "$@"; do
    xdotool mousemove --window "$launcher" ${point/,/ } click 1
    sleep 0.2
  done
  game=""
  for _ in 1 2 3 4 5; do
    xdotool windowfocus --sync "$launcher" 2>/dev/null
    xdotool key --window "$launcher" ctrl+s
    for _ in $(seq 40); do
      game=$(xdotool search --onlyvisible --name 'Team Vantrel' 2>/dev/null | head -1)
      [ -n "$game" ] && break
      sleep 0.1
    done
    [ -n "$game" ] && break
  done
  [ -n "$game" ] || fail "no game window"
  sleep 1.5
}

# A key that closes the window it was sent to can leave xdotool without sending its release
# (the window is gone): the key would stay down and repeat into the next program.
let_go() { xdotool keyup ctrl x F12 alt F4 2>/dev/null; }

# Waits for the game window to go and the launcher to come back, then ends the program.
expect_launcher_back() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name 'Team Vantrel' >/dev/null 2>&1 || break
    sleep 0.1
  done
  xdotool search --onlyvisible --name 'Team Vantrel' >/dev/null 2>&1 && fail "$1 did not end the game"
  xdotool search --onlyvisible --name '^Tobrelle$' >/dev/null 2>&1 || fail "the launcher did not come back"
  for _ in 1 2 3 4 5; do
    xdotool windowfocus --sync "$launcher" 2>/dev/null
    xdotool key --window "$launcher" ctrl+x 2>/dev/null
    let_go
    for _ in $(seq 20); do
      if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; pid=""; return; fi
      sleep 0.1
    done
  done
  fail "Ctrl+X did not end the program"
}

for size in 640x480 800x600; do
  w=${size%x*} h=${size#*x}
  # "전체 화면 모드", for 800 x 600 also "고해상도 사용", and "16 BPP".
  if [ "$w" = 640 ]; then start_game 47,155 207,176; else start_game 47,155 47,179 207,176; fi
  eval "$(xdotool getwindowgeometry --shell "$game")"
  [ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,1024,768" ] || fail "$size: game window at $X,$Y size ${WIDTH}x$HEIGHT"
  middle=$(import -window root -crop 1x1+512+384 -depth 8 txt:- | tail -1)
  [[ "$middle" == *"#000000"* ]] && fail "$size: the screen's middle is black"
  # The picture (scale 1 on this screen) stands centred: the pointer stays within it.
  left=$(( (1024 - w) / 2 )) top=$(( (768 - h) / 2 ))
  for corner in "0 0" "1023 767" "1023 0" "0 767"; do
    xdotool mousemove $corner
    sleep 0.3
    eval "$(xdotool getmouselocation --shell)"
    (( X >= left && X < left + w && Y >= top && Y < top + h )) || fail "$size: the pointer left the picture: $X,$Y"
  done
  xdotool key --window "$game" F12 2>/dev/null
  let_go
  sleep 0.3
  xdotool mousemove 3 3
  sleep 0.3
  eval "$(xdotool getmouselocation --shell)"
  [ "$X,$Y" = "3,3" ] || fail "$size: the pointer is not free after F12: $X,$Y"
  expect_launcher_back F12
done

# A window: centred on the screen; with a window manager its close box (Alt+F4) ends the game.
start_game
eval "$(xdotool getwindowgeometry --shell "$game")"
[ "$WIDTH,$HEIGHT" = "640,480" ] || fail "window of ${WIDTH}x$HEIGHT"
(( X + WIDTH / 2 - 512 <= 20 && 512 - X - WIDTH / 2 <= 20 && Y + HEIGHT / 2 - 384 <= 30 && 384 - Y - HEIGHT / 2 <= 30 )) ||
  fail "the window is not centred: $X,$Y"
if [ "$mode" = wm ]; then
  for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync "$game" 2>/dev/null
    xdotool key alt+F4 2>/dev/null
    let_go
    sleep 0.5
    xdotool search --onlyvisible --name 'Team Vantrel' >/dev/null 2>&1 || break
  done
  expect_launcher_back "the close box"
else
  xdotool key --window "$game" F12 2>/dev/null
  let_go
  expect_launcher_back F12
fi

x_tests
INNER
cd "$work" || exit 1
export WORK="$work" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/run.sh" "$program" "$window_tests" "$mode" || exit 1
for screen in 1920x1080 640x480; do
  xvfb-run -a -s "-screen 0 ${screen}x24" bash "$work/run.sh" "$program" "$window_tests" "$mode" x-tests || exit 1
done
