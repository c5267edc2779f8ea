#!/usr/bin/env bash
# The installed game, as a user of a Linux desktop would have it: `cmake --install` into a fresh
# prefix puts the programs, the text library, its header, the data, the menu entry, the icons and
# the description in their places; the installed program, started from an empty folder on a
# virtual display, finds its data in the prefix, starts level 1 and shows the board of stage 1;
# F11 writes the move log into that folder and nothing is written into the prefix.
# Usage: install_e2e.sh BUILD_DIR   (exit 77 = skipped: no Xvfb, xdotool or ImageMagick)
set -u
build=$1
steps=$(cd "$(dirname "$0")/../common" && pwd)/e2e-steps.sh
source "$(dirname "$steps")/virtual-display.sh"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null \
  && command -v compare >/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install failed"; }

for path in bin/mirelon bin/mirelon-tool lib/libjamotype.so include/Jamotype.h \
    share/tobrelle/Stage1.Map share/tobrelle/Stage2.Map share/tobrelle/Stage3.Map \
    share/tobrelle/Stage4.Map share/tobrelle/Stage5.Map share/tobrelle/AutoSol.Txt \
    share/tobrelle/HerMap1.Mid share/tobrelle/Nemo1.Mid share/tobrelle/HerTecno.Mid \
    share/tobrelle/Push.Wav share/tobrelle/Title.PCX \
    share/tobrelle/sets/Terraces.mdf share/tobrelle/sets/Terraces.Txt \
    share/tobrelle/sets/Cliffs.mdf share/tobrelle/sets/Cliffs.Txt \
    share/tobrelle/sets/Shores.mdf share/tobrelle/sets/Shores.Txt \
    share/tobrelle/sets/Drops.mdf share/tobrelle/sets/Drops.Txt \
    share/applications/org.tobrelle.Tobrelle.desktop share/metainfo/org.tobrelle.Tobrelle.metainfo.xml; do
  [ -f "$prefix/$path" ] || fail "not installed: $path"
done
for size in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/org.tobrelle.Tobrelle.png
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done
# The installed programs use the installed library.
ldd "$prefix/bin/mirelon" | grep -q "libjamotype.so => $prefix/bin/../lib/libjamotype.so" \
  || fail "mirelon does not load the installed text library: $(ldd "$prefix/bin/mirelon" | grep jamotype)"

# The reference: stage 1 of level 1 from the installed stage file, drawn by the installed tool.
"$prefix/bin/mirelon-tool" shot "$prefix/share/tobrelle/Stage1.Map" 1 "$work/expected.png" >/dev/null \
  || fail "mirelon-tool shot failed"
find "$prefix" -printf '%P %s\n' | sort >"$work/prefix-before.txt"

player=$work/player
mkdir "$player"
cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -u
export QT_QPA_PLATFORM=xcb
cd "$PLAYER"
"$PROGRAM" &
pid=$!
source "$STEPS"
find_launcher
start_game_window
# The board of stage 1 is on the screen when the window's picture matches the tool's picture of
# the same stage but for the pointer and the caption's level name (a missing stage file would
# give a random board). The opening zoom lasts about a second, longer on a busy machine; the
# music is read from the prefix meanwhile (a tune that cannot be found would end the game with
# an error box).
board_shown() {
  game_shown || fail "the game window closed: data not found?"
  import -window "$game" "$WORK/game.png" 2>/dev/null || return 1
  differing=$(compare -metric AE -fuzz 6% "$WORK/game.png" "$WORK/expected.png" null: 2>&1)
  echo "$differing" >"$WORK/differing.txt"
  [ "${differing%%.*}" -lt $((640 * 480 / 20)) ] 2>/dev/null
}
wait_for "the window does not show stage 1" board_shown
xdotool windowfocus --sync "$game" 2>/dev/null
xdotool key --window "$game" F11
wait_for "F11 wrote no move log" move_log_written "$PLAYER/AutoGrap.Txt"
xdotool key --window "$game" F12
let_go
expect_launcher_back F12
end_program
INNER
(cd "$work" && WORK="$work" PLAYER="$player" PROGRAM="$prefix/bin/mirelon" STEPS="$steps" XDG_RUNTIME_DIR="$work" \
  SDL_AUDIODRIVER=dummy on_virtual_display 1024x768x24 bash "$work/run.sh") \
  || fail "the installed game did not run to the end (pixels differing from stage 1 at the last look: $(cat "$work/differing.txt" 2>/dev/null))"

[ "$(identify -format '%wx%h' "$work/game.png")" = 640x480 ] || fail "the game window is not 640 x 480"
differing=$(cat "$work/differing.txt")
[ "${differing%%.*}" -lt $((640 * 480 / 20)) ] 2>/dev/null || {
  cp "$work/game.png" "$work/expected.png" "${TMPDIR:-/tmp}/" 2>/dev/null
  fail "the window does not show stage 1 ($differing of 307200 pixels differ; pictures in ${TMPDIR:-/tmp})"
}
grep -q '^<1>' "$player/AutoGrap.Txt" 2>/dev/null || fail "F11 wrote no move log into the current folder"
find "$prefix" -printf '%P %s\n' | sort >"$work/prefix-after.txt"
diff "$work/prefix-before.txt" "$work/prefix-after.txt" >/dev/null || fail "the game wrote into the prefix"
echo "installed game ran from $player; $differing pixels differ from the tool's picture"
