#!/usr/bin/env bash
# The game in a window under Xvfb, as a player meets it: through the title and
# the notices, a new game, a few moves, quit with Esc and Y; a second run ended
# by SIGTERM. Both save the high scores; the first ends with status 0, the
# second with 143 (128 + SIGTERM). A run without a terminal or its data files
# shows why in a message box. A display that takes no connection is said to
# be none, not played on where nobody sees it.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
start_xvfb

# The screens a player passes through, shot in a headless run to compare with.
mkdir -p "$work/headless"
printf 'wait 500\nscreenshot title.png\nkey Space\nwait 500\nscreenshot notices.png\nkey Esc\nwait 500\nscreenshot playing.png\n' \
  > "$work/headless/screens.script"
headless -C "$work/headless" "$zandole" screens.script --dir "$work/headless/game"
[ -f "$work/headless/playing.png" ] || stop "the headless run took no shots"

start_game() {
  open_window zandole "$zandole" --window --dir "$work/game"
  # The title, then the notice pages: Space moves on, Esc leaves them.
  shows "$pictures" "$work/headless/title.png" || stop "no title in the window"
  xdotool key space
  shows "$pictures" "$work/headless/notices.png" || stop "no notices in the window"
  xdotool key Escape
  shows "$pictures" "$work/headless/playing.png" || stop "no playing screen"
}

expect_status() {
  ends_within 30 || {
    kill -KILL "$program"
    stop "zandole did not end"
  }
  local status=0
  wait "$program" || status=$?
  [ "$status" -eq "$1" ] || fail "zandole ended with $status, not $1"
  [ "$(stat -c %s "$work/game/ZANDOLE.CFG")" -eq 200 ] || fail "no high-score table saved"
}

start_game
xdotool key F4; sleep 0.5; xdotool key 1 Return; sleep 1.5
xdotool key Left Left; sleep 0.3; xdotool key space; sleep 1
# Esc asks, Y answers; on a slow build the question may come late, so ask again.
for _ in $(seq 10); do
  kill -0 "$program" 2>/dev/null || break
  xdotool key Escape; sleep 1; xdotool key y; sleep 1
done
expect_status 0
echo "played and quit"

rm -f "$work/game/ZANDOLE.CFG"
start_game
kill -TERM "$program"
expect_status 143
echo "ended by SIGTERM through the game's exit"

# Started without a terminal (as from a desktop menu) and without its data
# files, the game says why in a message box and ends when it is closed. With
# no sound device it says so in one line.
mkdir -p "$work/lone/bin" "$work/lone/game"
# The game and its window module, without the data files beside them.
cp "$zandole" "$(dirname "$zandole")/window.so" "$work/lone/bin/"
SDL_AUDIODRIVER=alsa setsid "$work/lone/bin/zandole" --window --dir "$work/lone/game" \
  </dev/null >"$work/lone/out.txt" 2>"$work/lone/err.txt" &
program=$!
box=""
for _ in $(seq 100); do
  box=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "zandole".*/\1/p' | head -n 1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || stop "no message box came up"
kill -0 "$program" 2>/dev/null || fail "the game did not wait for the message box"
xdotool key --window "$box" Return
ends_within 10 || stop "closing the message box did not end the game"
status=0
wait "$program" || status=$?
[ "$status" -eq 1 ] || fail "the run without data files ended with $status, not 1"
grep -q "Can't open" "$work/lone/out.txt" || fail "the message is not on standard output too"
grep -q 'ALSA lib' "$work/lone/err.txt" && fail "the sound library's messages came through"
[ "$(grep -c 'sound' "$work/lone/err.txt")" -le 1 ] || fail "more than one line about sound"
echo "a run without a terminal shows its fatal message in a box"

# No server behind the display's name: SDL would go on to a driver that shows
# nothing.
status=0
out=$(env -u WAYLAND_DISPLAY DISPLAY=:9999 timeout 20 "$zandole" --window --dir "$work/game" 2>&1) ||
  status=$?
[ "$status" -eq 1 ] || fail "the run on a display nobody serves ended with $status, not 1"
grep -q "no display to open a window on" <<<"$out" || fail "it said: $out"
finish
