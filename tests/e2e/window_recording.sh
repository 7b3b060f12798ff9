#!/usr/bin/env bash
# A game played in a window and recorded, up to a score in the high-score
# table, then ended by SIGTERM. The recording replayed headless ends the same
# way, with the same ZANDOLE.CFG; cut before its end it shows the window's
# last screen. The game kept a recording of its own for the score, which
# replays headless and in the window.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
start_xvfb

# The screens met on the way, shot headless to know them in the window.
mkdir -p "$work/headless"
printf 'wait 500\nscreenshot title.png\nkey Space\nwait 500\nscreenshot notices.png\nkey Esc\nwait 500\nscreenshot playing.png\n' \
  >"$work/headless/screens.script"
headless -C "$work/headless" "$zandole" screens.script --dir "$work/headless/game"

open_window zandole "$zandole" --window --dir "$work/game" --record "$work/game.rec" /E /CHANGE
shows "$pictures" "$work/headless/title.png" || stop "no title in the window"
xdotool key space
shows "$pictures" "$work/headless/notices.png" || stop "no notices in the window"
xdotool key Escape
shows "$pictures" "$work/headless/playing.png" || stop "no playing screen"

# A game of type 1: five cards made the same ace in the pit's left column
# score a flush; jokers stacked there end the game soon after.
xdotool key F4
sleep 0.3
xdotool key 1 Return
# Each batch of keys moves the card to the left column again, in case it
# came late: moves and changes stop at the edge, the ace and the joker.
card() { # card KEY [TIME]: TIME s on, the next card into the left column, changed with KEY, zapped
  sleep "${2:-2.1}"
  for _ in 1 2 3 4 5; do
    xdotool key --delay 5 Left Left Left Left $(printf "$1 %.0s" $(seq 15))
    sleep 0.25
  done
  xdotool key space
}
for _ in 1 2 3 4 5; do card Down; done
# Jokers until the column is full and the game over asks for a name, typed
# until the game keeps its recording (in play, letters do nothing).
kept=""
pause=2.1
for _ in $(seq 12); do
  card Up $pause
  pause=0.4 # the time the name takes besides
  xdotool type --delay 50 Ada
  xdotool key Return
  sleep 1.5
  kept=$(ls "$work/game/replays/"*.rec 2>/dev/null | head -n 1)
  [ -n "$kept" ] && break
done
[ -n "$kept" ] || stop "no score entered the table"
case $(basename "$kept") in *-[0-9]*-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]-[0-9]*.rec) ;; *) fail "kept as $kept" ;; esac

# Once the screen stands still, its last picture; then SIGTERM.
last=""
for _ in $(seq 40); do
  rm -f "$pictures"/*.png
  xdotool key Print
  for _ in $(seq 20); do ls "$pictures"/*-raw.png >/dev/null 2>&1 && break; sleep 0.1; done
  shot=$(ls "$pictures"/*-raw.png 2>/dev/null | head -n 1)
  [ -n "$shot" ] && [ -n "$last" ] && cmp -s "$shot" "$last" && break
  [ -n "$shot" ] && cp "$shot" "$work/last.png" && last=$work/last.png
  sleep 0.5
done
kill -TERM "$program"
ends_within 30 || stop "zandole did not end on SIGTERM"
status=0
wait "$program" || status=$?
[ "$status" -eq 143 ] || fail "the recorded game ended with $status, not 143"
grep -q '^quit signal 143$' "$work/game.rec" || fail "the recording has no SIGTERM at its end"

# The whole recording: the same end and the same high-score table.
replay_ends() { # replay_ends STATUS DIR FILE: DIR empty for none
  status=0
  output=$("$zandole" --headless --replay "$3" ${2:+--dir "$2"} 2>&1) || status=$?
  [ "$status" -eq "$1" ] || fail "the replay of $3 ended with $status, not $1: $output"
}
replay_ends 143 "$work/replayed" "$work/game.rec"
cmp -s "$work/game/ZANDOLE.CFG" "$work/replayed/ZANDOLE.CFG" ||
  fail "the replay's ZANDOLE.CFG differs from the game's"
# Cut before the SIGTERM, it stands where the window stood.
line=$(grep -n '^at ' "$work/game.rec" | tail -n 1 | cut -d: -f1)
{ head -n $((line - 1)) "$work/game.rec"; printf 'wait 1000\nscreenshot %s\n' "$work/replayed.png"; } \
  >"$work/cut.rec"
replay_ends 3 "$work/cut" "$work/cut.rec"
cmp -s "$work/replayed.png" "$work/last.png" || fail "the replay's last screen is not the window's"
# The kept recording goes up to the name's entry, from the game directory
# as it was when the game began (empty: a scratch directory).
replay_ends 3 "" "$kept"
[ -z "$(ls "$work/game/replays")" ] && fail "the kept recording went"
[ "$("$zandole" --replay --dir "$work/game")" = "$kept" ] || fail "--replay does not list $kept"

# Watched in the window at eight times the speed, the kept recording stands
# on its last screen at its end, until Esc.
{ cat "$kept"; printf 'screenshot %s\n' "$work/kept-end.png"; } >"$work/kept-end.rec"
replay_ends 3 "" "$work/kept-end.rec"
"$zandole" --replay "$kept" &
program=$!
find_window zandole
xdotool key 8
shows "$pictures" "$work/kept-end.png" || fail "the watched replay did not end on the game's screen"
xdotool key Escape
ends_within 10 || stop "Esc did not end the watched replay"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the watched replay ended with $status, not 0"
finish
