#!/usr/bin/env bash
# A whole game against reference shots: a scored hand with its score and hand
# name, the game over with the high-score entry, and the list that follows;
# then the list in ZANDOLE.CFG after the exit.
# VISTREL_UPDATE_REFERENCE=1 writes the shots as the new references instead.
set -euo pipefail
build="$1"
source="$(cd "$2" && pwd)"
zandole="$(cd "$build" && pwd)/bin/zandole"
reference="$source/tests/reference"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

status=0
(cd "$work" && "$zandole" --script "$source/tests/e2e/game_play.script" --dir "$work/game" \
  --clock 12:00:00 /E /CHANGE) >"$work/output" 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "the game ended with status $status:
$(cat "$work/output")"

for shot in game_scored.png game_entry.png game_scores.png; do
  [[ -f "$work/$shot" ]] || fail "no shot $shot"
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

echo "game play: ok"
