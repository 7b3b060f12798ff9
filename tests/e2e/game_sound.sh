#!/usr/bin/env bash
# What the game sounds like, from --wav recordings of headless runs: the title
# fanfare on the FM card and on the speaker (ending on C6), silence with /S,
# the falling card's ticks, and the sound-on notes when F2 switches sound on.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"

run() {  # run WAV SCRIPT SWITCHES...: a headless game recorded into WAV
  local wav=$1 script=$2
  shift 2
  printf '%b' "$script" > "$wav.script"
  headless_ends 3 "$zandole" "$wav.script" --dir "$work/game" --clock 10:00:00 --wav "$wav" "$@"
}
check() {  # check WAV FROM TO MIN_RMS MAX_RMS [MIN_HZ MAX_HZ]
  local rms="" hz=""
  read -r _ rms _ hz < <("$wavcheck" "$1" "$2" "$3") || true
  echo "$1 $2-$3 ms: rms $rms, $hz Hz"
  awk -v r="$rms" -v h="$hz" -v a="$4" -v b="$5" -v c="${6:-0}" -v d="${7:-1e9}" \
    'BEGIN { exit !(r >= a && r <= b && h >= c && h <= d) }' ||
    fail "$1 $2-$3 ms: expected rms $4-$5${6:+ and $6-$7 Hz}"
}

title='wait 2500\n'
run fm.wav "$title"
check fm.wav 0 800 500 99999
run speaker.wav "$title" /PCSP
check speaker.wav 620 780 3000 99999 1040 1053   # the fanfare's last note, C6
check speaker.wav 1000 2500 0 0                  # and silence after it
run silent.wav "$title" /S
check silent.wav 0 2500 0 0

# Through the notices to a game of type 1: the falling card ticks on every step.
game='wait 3000\nkey Space\nwait 300\nkey Space\nwait 300\nkey Space\nwait 300\nkey Space\nwait 300\nkey Space\nwait 300\nkey F4\nwait 300\nkey 1 Enter\nwait 4000\n'
run falling.wav "$game" /PCSP
check falling.wav 6000 9000 50 99999

# Sound off at the start, then F2: the sound-on notes (G5, then C6) on the speaker.
run on.wav 'wait 3000\nkey Space\nwait 300\nkey Space\nwait 300\nkey Space\nwait 300\nkey Space\nwait 300\nkey Space\nwait 1000\nkey F2\nwait 1000\n' /S /PCSP
check on.wav 0 5100 0 0
check on.wav 5100 6200 1000 99999 400 1100
finish
