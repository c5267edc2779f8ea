# Steps shared by the end-to-end scripts that drive the real program on a virtual display. Source
# it in the script that runs on that display, after starting the program with its process number
# in $pid.
#
# Every step waits for what it needs to see (a window, a picture, a file, the program's end) and
# gives up only after one generous deadline, E2E_DEADLINE seconds (120 by default): a busy machine
# makes a run slower, never red.

launcher=${launcher:-} game=${game:-}
e2e_deadline=${E2E_DEADLINE:-120}

# Prints the reason, ends the program and fails the script.
fail() {
  echo "$1"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}

# wait_for WHAT COMMAND...: runs COMMAND until it succeeds; fails saying WHAT did not happen once
# the deadline has passed.
wait_for() {
  local what=$1 end=$((SECONDS + e2e_deadline))
  shift
  until "$@"; do
    ((SECONDS < end)) || fail "$what (waited ${e2e_deadline} s)"
    sleep 0.1
  done
}

# Whether a visible window's caption matches the pattern; prints the first such window.
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 | grep .; }
launcher_shown() { visible_window '^Tobrelle$' >/dev/null; }
game_shown() { visible_window 'Team Vantrel' >/dev/null; }
game_gone() { ! game_shown; }
program_ended() { ! kill -0 "$pid" 2>/dev/null; }

# The same launcher window at the same place found twice in a row, 0.2 s apart: a window manager
# may still be taking it over.
launcher_settled() {
  local first second
  first=$(visible_window '^Tobrelle$') || return 1
  first="$first $(xdotool getwindowgeometry "$first" 2>/dev/null)"
  sleep 0.2
  second=$(visible_window '^Tobrelle$') || return 1
  second="$second $(xdotool getwindowgeometry "$second" 2>/dev/null)"
  [ "$first" = "$second" ] && launcher=${first%% *}
}

# Sets $launcher to the launcher's window, once it is on the screen.
find_launcher() {
  wait_for "no launcher window" launcher_settled
}

# retry_until CONDITION WHAT ACTION...: runs ACTION, again every 5 s, until CONDITION holds; fails
# saying WHAT did not happen once the deadline has passed. For a key a busy machine may lose (a
# window that gets its focus late).
retry_until() {
  local condition=$1 what=$2 end=$((SECONDS + e2e_deadline)) next=0
  shift 2
  until $condition; do
    ((SECONDS < end)) || fail "$what (waited ${e2e_deadline} s)"
    if ((SECONDS >= next)); then
      "$@"
      next=$((SECONDS + 5))
    fi
    sleep 0.1
  done
}

# Sends keys to the launcher while it is on the screen. The launcher hides itself as soon as it
# has taken a key that starts a game, so a key sent again never reaches it twice.
launcher_key() {
  launcher_shown || return 0
  xdotool windowfocus --sync "$launcher" 2>/dev/null
  xdotool key --window "$launcher" "$1" 2>/dev/null
}

# Starts a game from the launcher with Ctrl+S and sets $game to its window.
start_game_window() {
  retry_until game_shown "no game window" launcher_key ctrl+s
  game=$(visible_window 'Team Vantrel')
}

# Whether the move log FILE holds a whole line (it ends with "$").
move_log_written() { grep -q '\$' "$1" 2>/dev/null; }

# A key that closes the window it was sent to can leave xdotool without sending its release
# (the window is gone): the key would stay down and repeat into the next program.
let_go() { xdotool keyup ctrl x F12 alt F4 2>/dev/null; }

# Waits for the game window to go and the launcher to come back.
expect_launcher_back() {
  wait_for "$1 did not end the game" game_gone
  wait_for "the launcher did not come back" launcher_shown
}

# Ends the program from the launcher with Ctrl+X (first closing a game window still open with
# F12); returns the program's status.
quit_program() {
  if game_shown; then
    xdotool key --window "$game" F12 2>/dev/null
    let_go
    expect_launcher_back F12
  fi
  retry_until program_ended "the program did not end" launcher_key ctrl+x
  let_go
  local status=0
  wait "$pid" || status=$?
  pid=""
  return $status
}

# Ends the program as quit_program does and exits with its status.
end_program() {
  quit_program
  exit $?
}
