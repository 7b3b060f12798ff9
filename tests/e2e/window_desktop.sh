#!/usr/bin/env bash
# The window as a desktop user meets it, under Xvfb: characters as a German
# layout types them; the Pause key and a window that loses the focus hold the
# program, the key that resumes goes no further; screenshots go to the
# Pictures directory at the monitor's aspect with the raw frame beside them,
# and the title names the file; the window's size is remembered, remembered
# switches reach the program, and the window has the program's icon.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
start_xvfb
command -v setxkbmap >/dev/null || stop "setxkbmap is missing"
command -v xprop >/dev/null || stop "xprop is missing"

# title_is TEXT: waits up to 10 s for the window's title to be TEXT.
title_is() {
  local title=""
  for _ in $(seq 100); do
    title=$(xdotool getwindowname "$window" 2>/dev/null) || true
    [ "$title" = "$1" ] && return 0
    sleep 0.1
  done
  echo "the title is \"$title\""
  return 1
}

# png_size FILE: "WIDTH HEIGHT" from the PNG header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }'
}

end_program() {
  xdotool key Escape
  ends_within 30 || {
    kill -KILL "$program"
    stop "$1 did not end"
  }
  wait "$program" || fail "$1 ended with status $?"
}

# --- A German layout: z, ö and AltGr-Q (@) typed into the calculator's file name.
mkdir -p "$work/files" "$work/headless"
cat >"$work/headless/typed.script" <<'SCRIPT'
until "PRESS SPACE OR RIGHT MOUSE BUTTON"
screenshot title.png
key Space
until NOTICE
screenshot notice.png
key Space
until "Chart your personal wealth"
screenshot menu.png
key F4
until "Save data file"
wait 300
screenshot dialog.png
key Tab
wait 300
screenshot name.png
type zö@
wait 300
screenshot typed.png
SCRIPT
(cd "$work/files" && "$ledgerly" --headless --script "$work/headless/typed.script" >/dev/null 2>&1) || true
mv "$work/files"/*.png "$work/headless/" || stop "the headless run took no shots"
setxkbmap de || stop "setxkbmap de failed"
open_window ledgerly env -C "$work/files" "$ledgerly" --window
# Each screen is waited for, as the calculator empties the keyboard before it waits.
shows "$pictures" "$work/headless/title.png" || stop "no title in the calculator's window"
xdotool key space
shows "$pictures" "$work/headless/notice.png" || stop "no notice in the calculator's window"
xdotool key space
shows "$pictures" "$work/headless/menu.png" || stop "no menu in the calculator's window"
xdotool key F4
shows "$pictures" "$work/headless/dialog.png" || stop "no save dialog in the calculator's window"
xdotool key Tab
shows "$pictures" "$work/headless/name.png" || stop "no file name field in the calculator's window"
xdotool key z odiaeresis at
shows "$pictures" "$work/headless/typed.png" || fail "z, ö and @ did not arrive as the German layout types them"
xdotool key Escape; sleep 0.5; xdotool key q; sleep 0.5
kill -TERM "$program"; wait "$program" || true
setxkbmap us

# --- Pause: the Pause key holds the program until the next key, which is not
# passed on; losing the focus holds it until the focus comes back.
mkdir -p "$work/pause"
# At --scale 1 the window's pixel (100, 100) is the driver's (100, 41).
printf 'mouse 100 41\nkey a\nwait 200\nscreenshot a.png\nkey c\nwait 200\nscreenshot c.png\n' >"$work/pause/keys.script"
headless_ends 3 -C "$work/pause" "$pccheck" keys.script
"$pccheck" --window --scale 1 &
program=$!
find_window pccheck
xdotool mousemove --window "$window" 100 100
sleep 0.3
xdotool key a
shows "$pictures" "$work/pause/a.png" || stop "pccheck did not show the key a"
xdotool key Pause
title_is "pccheck - Paused" || fail "the Pause key did not pause"
xdotool key b
title_is pccheck || fail "a key did not end the pause"
shows "$pictures" "$work/pause/a.png" || fail "the key that ended the pause reached the program"
xdotool key c
shows "$pictures" "$work/pause/c.png" || fail "keys after the pause did not reach the program"
# A second window takes the focus, and gives it back.
"$pccheck" --window >/dev/null 2>&1 &
other=$!
at_exit "kill -KILL $other 2>/dev/null || true"
other_window=""
for _ in $(seq 100); do
  other_window=$(xdotool search --onlyvisible --name '^pccheck$' 2>/dev/null | grep -v -x "$window" | tail -n 1) && [ -n "$other_window" ] && break
  sleep 0.1
done
[ -n "$other_window" ] || stop "no second window"
xdotool windowmove "$other_window" 0 0 windowfocus "$other_window"
title_is "pccheck - Paused" || fail "losing the focus did not pause"
xdotool windowfocus "$window"
title_is pccheck || fail "getting the focus back did not resume"
kill -TERM "$other"; wait "$other" || true

# --- Screenshots: F12 as well as PrintScreen, both pictures, the title.
rm -f "$pictures"/*.png
xdotool key F12
for _ in $(seq 50); do ls "$pictures"/pccheck-*-raw.png >/dev/null 2>&1 && break; sleep 0.1; done
raw=$(ls "$pictures"/pccheck-*-raw.png 2>/dev/null | head -n 1)
seen=${raw%-raw.png}.png
[ -f "$raw" ] && [ -f "$seen" ] || stop "F12 saved no screenshot in Pictures"
title_is "pccheck - saved $seen" || fail "the title did not name the screenshot"
[ "$(png_size "$raw")" = "640 400" ] || fail "the raw shot is $(png_size "$raw"), not 640 400"
[ "$(png_size "$seen")" = "1280 960" ] || fail "the shot as seen is $(png_size "$seen"), not 1280 960"
title_is pccheck || fail "the title kept the file's name"

# --- The window's size is remembered for the next start; --scale wins over it.
xdotool windowsize "$window" 900 500
sleep 0.5
end_program pccheck
grep -qx 'window = 900x500' "$HOME/.config/pccheck/settings.conf" ||
  fail "the window's size was not remembered: $(cat "$HOME/.config/pccheck/settings.conf" 2>&1)"
"$pccheck" --window &
program=$!
find_window pccheck
sleep 0.5
xwininfo -id "$window" | grep -q 'Width: 900' || fail "the remembered size was not used"
end_program pccheck
"$pccheck" --window --scale 1 &
program=$!
find_window pccheck
sleep 0.5
xwininfo -id "$window" | grep -q 'Width: 640' || fail "--scale did not win over the remembered size"
end_program pccheck

# --- Without a Pictures directory the shot lands where the program was started.
rm -rf "$pictures"
mkdir -p "$work/started"
(cd "$work/started" && exec "$zandole" --window --dir "$work/game") &
program=$!
find_window zandole
# The game's window has its cards for an icon.
icon=""
for _ in $(seq 50); do
  xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (64 x 64)' && icon=yes && break
  sleep 0.1
done
[ -n "$icon" ] || fail "the game's window has no 64 x 64 icon"
xdotool mousemove --window "$window" 5 5
sleep 0.5
xdotool key Print
for _ in $(seq 50); do ls "$work/started"/zandole-*-raw.png >/dev/null 2>&1 && break; sleep 0.1; done
ls "$work/started"/zandole-*-raw.png >/dev/null 2>&1 || fail "no screenshot in the starting directory"
ls "$work/game"/*.png >/dev/null 2>&1 && fail "a screenshot went to the game directory"
kill -TERM "$program"; wait "$program" || true

# --- Switches in the settings file reach the program.
mkdir -p "$HOME/.config/ledgerly"
printf '# kept\nswitches = /VER\n' >"$HOME/.config/ledgerly/settings.conf"
out=$("$ledgerly" --terminal 2>&1 </dev/null) || true
grep -q "2.00" <<<"$out" || fail "the remembered /VER did not reach the calculator: $out"
finish
