#!/usr/bin/env bash
# The game in a window under Xvfb, as a player meets it: through the title and
# the notices, a new game, a few moves, quit with Esc and Y; a second run ended
# by SIGTERM. Both end with status 0 and the high scores saved.
set -eu
build=$1
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "$tool is missing"; exit 1; }
done
work=$(mktemp -d)
display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0  # see window_pccheck.sh
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

start_game() {
  "$build/bin/zandole" --window --dir "$work/game" &
  program=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^zandole$' 2>/dev/null | tail -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window appeared"; exit 1; }
  xdotool mousemove --window "$window" 5 5
  sleep 1
  # The title and the notice pages: Space moves on.
  for _ in $(seq 6); do xdotool key space; sleep 0.5; done
}

expect_status() {
  local status=0
  wait "$program" || status=$?
  [ "$status" -eq "$1" ] || { echo "zandole ended with $status, not $1"; exit 1; }
  [ "$(stat -c %s "$work/game/ZANDOLE.CFG")" -eq 200 ] || { echo "no high-score table saved"; exit 1; }
}

start_game
xdotool key F4; sleep 0.3; xdotool key 1 Return; sleep 1.5
xdotool key Left Left; sleep 0.3; xdotool key space; sleep 1
xdotool key Escape; sleep 0.5; xdotool key y
expect_status 0
echo "played and quit"

rm -f "$work/game/ZANDOLE.CFG"
start_game
kill -TERM "$program"
expect_status 0
echo "ended by SIGTERM through the game's exit"
