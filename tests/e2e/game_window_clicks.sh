#!/usr/bin/env bash
# Quick clicks in the game's window under Xvfb, as a touchpad tap or a remote
# desktop gives them: the press and the release reach the window together,
# before the game looks at the buttons again. A tap on the Help button opens
# the help (the window's PrintScreen matches a headless shot of page 1), a
# right tap leaves it, a tap on Quit asks and a left tap answers Yes.
set -eu
build=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/xvfb.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$work/headless"
cat >"$work/help.script" <<'SCRIPT'
wait 500
key Space
wait 500
key Esc
wait 500
key F1
wait 300
screenshot help.png
SCRIPT
(cd "$work/headless" && "$build/bin/zandole" --script "$work/help.script" --dir "$work/headless/game" /E) \
  >/dev/null 2>&1 || true
[ -f "$work/headless/help.png" ] || fail "the headless run took no shot of the help"

cd "$work"
"$build/bin/zandole" --window --scale 1 --square-pixels --dir "$work/game" /E &
program=$!
find_window zandole
# No window manager runs here: the pointer over the window gives it the keys.
xdotool mousemove --window "$window" 5 5
sleep 1
for _ in $(seq 6); do xdotool key space; sleep 0.5; done

# tap BUTTON X Y: press and release at once, at (X, Y) of the picture.
tap() {
  xdotool mousemove --window "$window" "$2" "$3"
  sleep 0.3
  xdotool click "$1"
  sleep 0.7
}

tap 1 100 85
xdotool key Print
for _ in $(seq 30); do ls "$work"/game/screenshot-*.png >/dev/null 2>&1 && break; sleep 0.1; done
shot=$(ls "$work"/game/screenshot-*.png 2>/dev/null | head -n 1)
[ -n "$shot" ] || fail "PrintScreen saved no picture"
cmp -s "$shot" "$work/headless/help.png" || fail "a tap on Help did not open the help"
tap 3 100 85
tap 1 100 155
tap 1 100 155

status=0
for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program" 2>/dev/null; then
  kill -TERM "$program"
  wait "$program" || true
  fail "taps on Quit and Yes did not end the game"
fi
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "zandole ended with $status"
echo "game window clicks: ok"
