#!/usr/bin/env bash
# The mouse wheel in ledgerly's window (Xvfb): a notch down in the help viewer
# shows what three presses of Down show in a headless run.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
start_xvfb

mkdir -p "$work/headless"
cat >"$work/headless/scrolled.script" <<'SCRIPT'
until "PRESS SPACE OR RIGHT MOUSE BUTTON"
key Space
until NOTICE
key Space
until "Chart your personal wealth"
wait 300
key F1
wait 300
key Enter
until "USER'S GUIDE"
key Down Down Down
wait 300
screenshot scrolled.png
SCRIPT
headless_ends 3 -C "$work/headless" "$ledgerly" scrolled.script
open_window ledgerly "$ledgerly" --window
sleep 0.5
for key in space space F1 Return; do
  xdotool key $key
  sleep 1
done
xdotool click 5
shows "$pictures" "$work/headless/scrolled.png" || fail "a notch of the wheel did not scroll three lines"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
finish
