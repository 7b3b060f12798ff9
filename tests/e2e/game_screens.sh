#!/usr/bin/env bash
# The game's screens as a player sees them, compared byte for byte with the
# reference shots in tests/reference (headless runs on virtual time repeat
# exactly): the title sequence, the notices, the playing screen in EGA and
# CGA, chosen by switch, by the adapter and by the host shell, the help pages
# and the quit prompt, with the screen under each pop-up given back and the
# panel's buttons and keys at work.
# VISTREL_UPDATE_REFERENCE=1 writes the shots as the new references instead.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh" "$@"
scripts="$source_dir/tests/e2e"
reference="$source_dir/tests/reference"

# run NAME STATUS SCRIPT ARGUMENTS...: a headless run in a directory of its own.
run() {
  local name="$1" expected="$2" script="$3"
  shift 3
  headless_ends "$expected" -C "$work/$name" "$zandole" "$scripts/$script" \
    --dir "$work/$name/game" --clock 12:00:00 "$@"
}

# matches NAME SHOT [REFERENCE]: the run's shot against the reference shot.
matches() {
  local shot="$work/$1/$2" wanted="$reference/${3:-$2}"
  [[ -f "$shot" ]] || {
    fail "$1 took no shot $2"
    return
  }
  if [[ -n "${VISTREL_UPDATE_REFERENCE:-}" ]]; then
    cp "$shot" "$wanted"
    return
  fi
  cmp -s "$shot" "$wanted" || fail "$1: $2 differs from $(basename "$wanted")"
}

run ega 0 game_screens.script /E
for shot in game_title.png game_notice.png game_playing_ega.png game_help.png game_quit.png; do
  matches ega "$shot"
done
matches ega after_help.png game_playing_ega.png
matches ega after_quit.png game_playing_ega.png
matches ega after_scores.png game_playing_ega.png
matches ega after_about.png game_playing_ega.png
matches ega after_sound.png game_playing_ega.png
cmp -s "$work/ega/sound_off.png" "$reference/game_playing_ega.png" &&
  fail "the sound button did not change with F2"

run cga 3 game_mode.script /c
matches cga playing.png game_playing_cga.png

# A VGA-class adapter without a switch gives EGA; the shell's card type 1
# gives CGA over the switch.
run detected 3 game_mode.script
matches detected playing.png game_playing_ega.png
printf 'DravLund\0\0\0\001\0\0\0\0\0\0\0\0\0\0\0\0\0' >"$work/shell.bin"
VISTREL_SHELL="$work/shell.bin" run shell 3 game_mode.script /E
matches shell playing.png game_playing_cga.png

finish
