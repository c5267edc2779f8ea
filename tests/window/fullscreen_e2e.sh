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
steps=$(cd "$(dirname "$0")/../common" && pwd)/e2e-steps.sh
source "$(dirname "$steps")/virtual-display.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -u
program=$1 window_tests=$2 mode=$3 part=${4:-all}
export QT_QPA_PLATFORM=xcb
cp "$(dirname "$program")"/*.Mid "$(dirname "$program")"/*.Wav "$(dirname "$program")"/*.PCX "$WORK" 2>/dev/null
cd "$WORK"
pid=""
source "$STEPS"
if [ "$mode" = wm ]; then
  # A window manager that cannot run here is a missing resource, not a fault of the game: the
  # test skips, saying why. A busy machine may take long to start it.
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  wm=$!
  wm_answers() {
    kill -0 "$wm" 2>/dev/null || { echo "skipped: the window manager ended at start: $(head -c 300 "$WORK/openbox.log")"; exit 77; }
    xdotool get_num_desktops >/dev/null 2>&1
  }
  end=$((SECONDS + e2e_deadline))
  until wm_answers; do
    ((SECONDS < end)) || { echo "skipped: the window manager did not answer within ${e2e_deadline} s"; exit 77; }
    sleep 0.1
  done
fi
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
  find_launcher
  for point in "$@"; do xdotool mousemove --window "$launcher" ${point/,/ } click 1; done
  start_game_window
}

# Whether the game window stands at X,Y with the size W x H.
game_at() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$game" 2>/dev/null)" || return 1
  [ "${X:-},${Y:-},${WIDTH:-},${HEIGHT:-}" = "$1" ]
}
# Whether the screen's middle shows something other than black.
middle_not_black() {
  local middle
  middle=$(import -window root -crop 1x1+512+384 -depth 8 txt:- 2>/dev/null | tail -1)
  [ -n "$middle" ] && [[ "$middle" != *"#000000"* ]]
}
# Whether the pointer stands inside the rectangle LEFT TOP WIDTH HEIGHT.
pointer_within() {
  local X Y
  eval "$(xdotool getmouselocation --shell)"
  ((X >= $1 && X < $1 + $3 && Y >= $2 && Y < $2 + $4))
}
# Whether the pointer stands at X,Y.
pointer_at() {
  local X Y
  eval "$(xdotool getmouselocation --shell)"
  [ "$X,$Y" = "$1" ]
}
# Whether the game window is centred on the 1024 x 768 screen (a window manager's frame moves it
# a little).
game_centred() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$game" 2>/dev/null)" || return 1
  [ "$WIDTH,$HEIGHT" = "640,480" ] &&
    ((X + WIDTH / 2 - 512 <= 20 && 512 - X - WIDTH / 2 <= 20 && Y + HEIGHT / 2 - 384 <= 30 && 384 - Y - HEIGHT / 2 <= 30))
}

for size in 640x480 800x600; do
  w=${size%x*} h=${size#*x}
  # "전체 화면 모드", for 800 x 600 also "고해상도 사용", and "16 BPP".
  if [ "$w" = 640 ]; then start_game 47,155 207,176; else start_game 47,155 47,179 207,176; fi
  wait_for "$size: the game window does not cover the 1024 x 768 screen" game_at 0,0,1024,768
  wait_for "$size: the screen's middle stays black" middle_not_black
  # The picture (scale 1 on this screen) stands centred: the pointer is brought back into it.
  left=$(( (1024 - w) / 2 )) top=$(( (768 - h) / 2 ))
  for corner in "0 0" "1023 767" "1023 0" "0 767"; do
    xdotool mousemove $corner
    wait_for "$size: the pointer left the picture at $corner" pointer_within $left $top $w $h
  done
  xdotool key --window "$game" F12 2>/dev/null
  let_go
  expect_launcher_back F12
  # The game window is gone: the pointer goes where it is moved.
  retry_until "pointer_at 3,3" "$size: the pointer is not free after F12" xdotool mousemove 3 3
  quit_program || fail "the program ended with status $?"
done

# A window: centred on the screen; with a window manager its close box (Alt+F4) ends the game.
start_game
wait_for "the window is not a centred 640 x 480 one" game_centred
if [ "$mode" = wm ]; then
  close_box() {
    xdotool windowactivate --sync "$game" 2>/dev/null
    xdotool key alt+F4 2>/dev/null
    let_go
  }
  retry_until game_gone "the close box did not end the game" close_box
  expect_launcher_back "the close box"
else
  xdotool key --window "$game" F12 2>/dev/null
  let_go
  expect_launcher_back F12
fi
quit_program || fail "the program ended with status $?"

x_tests
INNER
cd "$work" || exit 1
export WORK="$work" STEPS="$steps" XDG_RUNTIME_DIR="$work" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy
# The inner script's status is passed on, 77 (skipped) included.
on_screen() { on_virtual_display "$1" bash "$work/run.sh" "$program" "$window_tests" "$mode" "${@:2}"; }
on_screen 1024x768x24 || exit $?
for screen in 1920x1080 640x480; do on_screen "${screen}x24" x-tests || exit $?; done
