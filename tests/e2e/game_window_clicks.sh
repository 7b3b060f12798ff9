#!/usr/bin/env bash
# Quick clicks in the game's window under Xvfb, as a touchpad tap or a remote
# desktop gives them: the press and the release reach the window together,
# before the game looks at the buttons again. A tap on the Help button opens
# the help (the window's PrintScreen matches a headless shot of page 1), a
# right tap leaves it, a tap on Quit asks and a left tap answers Yes.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
start_xvfb

mkdir -p "$work/headless"
cat >"$work/help.script" <<'SCRIPT'
wait 500
screenshot title.png
key Space
wait 500
screenshot notices.png
key Esc
wait 500
screenshot playing.png
key F1
wait 300
screenshot help.png
key Esc
wait 300
key Esc
wait 300
screenshot quit.png
SCRIPT
headless -C "$work/headless" "$zandole" "$work/help.script" --dir "$work/headless/game" /E
[ -f "$work/headless/help.png" ] || stop "the headless run took no shot of the help"

open_window zandole "$zandole" --window --scale 1 --square-pixels --dir "$work/game" /E
shows "$pictures" "$work/headless/title.png" || stop "the window never showed the title"
xdotool key space
shows "$pictures" "$work/headless/notices.png" || stop "the window never showed the notices"
xdotool key Escape

# tap BUTTON X Y: press and release at once, at (X, Y) of the picture.
tap() {
  xdotool mousemove --window "$window" "$2" "$3"
  sleep 0.3
  xdotool click "$1"
  sleep 0.7
}

shows "$pictures" "$work/headless/playing.png" || stop "the window never showed the playing screen"
tap 1 100 85
shows "$pictures" "$work/headless/help.png" || stop "a tap on Help did not open the help"
tap 3 100 85
shows "$pictures" "$work/headless/playing.png" || stop "a right tap did not leave the help"
tap 1 100 155
shows "$pictures" "$work/headless/quit.png" || stop "a tap on Quit did not ask"
tap 1 100 155

status=0
if ! ends_within 15; then
  kill -TERM "$program"
  wait "$program" || true
  stop "taps on Quit and Yes did not end the game"
fi
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "zandole ended with $status"
finish
