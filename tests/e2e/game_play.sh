#!/usr/bin/env bash
# A whole game against reference shots: a scored hand with its score and hand
# name, the game over with the high-score entry, and the list that follows;
# then the list in ZANDOLE.CFG after the exit.
# VISTREL_UPDATE_REFERENCE=1 writes the shots as the new references instead.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh" "$@"
reference="$source_dir/tests/reference"

headless_ends 0 "$zandole" "$source_dir/tests/e2e/game_play.script" --dir "$work/game" \
  --clock 12:00:00 /E /CHANGE

for shot in game_scored.png game_entry.png game_scores.png; do
  [[ -f "$work/$shot" ]] || {
    fail "no shot $shot"
    continue
  }
  if [[ -n "${VISTREL_UPDATE_REFERENCE:-}" ]]; then
    cp "$work/$shot" "$reference/$shot"
  else
    cmp -s "$work/$shot" "$reference/$shot" || fail "$shot differs from the reference"
  fi
done

# The flush's 125 points first, under the name typed, padded to 20.
expected="$work/expected.cfg"
{
  printf '\175\0\0\0'
  head -c 28 /dev/zero
  printf 'Ada%17s\0' ''
  for _ in 1 2 3 4 5 6 7; do printf '%20s\0' ''; done
} >"$expected"
cmp -s "$expected" "$work/game/ZANDOLE.CFG" || fail "ZANDOLE.CFG holds:
$(od -c "$work/game/ZANDOLE.CFG")"

finish
