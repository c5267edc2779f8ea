# Steps shared by the end-to-end scripts that drive the real program on a virtual display. Source
# it in the script that runs under xvfb-run, after starting the program with its process number in
# $pid.

launcher=${launcher:-} game=${game:-}

# Prints the reason, ends the program and fails the script.
fail() {
  echo "$1"
  kill "$pid" 2>/dev/null
  exit 1
}

# Sets $launcher to the launcher's window, waiting up to 20 s for it.
find_launcher() {
  launcher=$(timeout 20 xdotool search --sync --name '^Tobrelle$' | head -1)
  [ -n "$launcher" ] || fail "no launcher window"
}

# Starts a game from the launcher with Ctrl+S and sets $game to its window. The key is sent again
# when no window comes: a busy machine may give the launcher its focus late.
start_game_window() {
  game=""
  for _ in 1 2 3 4 5; do
    xdotool windowfocus --sync "$launcher" 2>/dev/null
    xdotool key --window "$launcher" ctrl+s
    game=$(timeout 4 xdotool search --sync --onlyvisible --name 'Team Vantrel' 2>/dev/null | head -1)
    [ -n "$game" ] && break
  done
  [ -n "$game" ] || fail "no game window"
}

# Ends the program from the launcher with Ctrl+X (sent again while it runs; first closing a game
# window still open with F12) and exits with the program's status.
end_program() {
  for _ in 1 2 3 4 5; do
    if xdotool search --onlyvisible --name 'Team Vantrel' >/dev/null 2>&1; then
      xdotool key --window "$game" F12
      sleep 1
      continue
    fi
    xdotool windowfocus --sync "$launcher" 2>/dev/null
    xdotool key --window "$launcher" ctrl+x
    for _ in $(seq 20); do
      if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        exit $?
      fi
      sleep 0.1
    done
  done
  fail "the program did not end"
}
