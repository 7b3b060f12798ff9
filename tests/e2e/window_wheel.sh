#!/usr/bin/env bash
# The mouse wheel in ledgerly's window (Xvfb): a notch down in the help viewer
# shows what three presses of Down show in a headless run.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
start_xvfb

mkdir -p "$work/headless"
cat >"$work/headless/scrolled.script" <<'SCRIPT'
until "PRESS SPACE OR RIGHT MOUSE BUTTON"
wait 300
screenshot title.png
key Space
until NOTICE
wait 300
screenshot notice.png
key Space
until "Chart your personal wealth"
wait 300
screenshot menu.png
key F1
wait 300
screenshot help.png
key Enter
until "USER'S GUIDE"
wait 300
screenshot guide.png
key Down Down Down
wait 300
screenshot scrolled.png
SCRIPT
headless_ends 3 -C "$work/headless" "$ledgerly" scrolled.script
open_window ledgerly "$ledgerly" --window
# Each key once the window shows what the headless run showed before it: a
# screen may empty the keyboard as it is drawn.
for step in title:space notice:space menu:F1 help:Return guide:; do
  shows "$pictures" "$work/headless/${step%%:*}.png" || fail "the window never showed ${step%%:*}.png"
  if [ -n "${step#*:}" ]; then xdotool key "${step#*:}"; fi
done
xdotool click 5
shows "$pictures" "$work/headless/scrolled.png" || fail "a notch of the wheel did not scroll three lines"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
finish
