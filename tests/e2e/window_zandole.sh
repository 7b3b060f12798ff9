#!/usr/bin/env bash
# The game in a window under Xvfb, as a player meets it: through the title and
# the notices, a new game, a few moves, quit with Esc and Y; a second run ended
# by SIGTERM. Both end with status 0 and the high scores saved.
set -eu
build=$1
source "$(dirname "$0")/lib/xvfb.sh"

start_game() {
  "$build/bin/zandole" --window --dir "$work/game" &
  program=$!
  find_window zandole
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
