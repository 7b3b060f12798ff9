#!/usr/bin/env bash
# The game's command-line answers, as a user starting it from a shell sees
# them, and that they leave the high-score file in the game directory as it is.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh" "$@"

version_text='
ZANDOLE        Version 1.00    Revision 3

     /C or /M    Force use of CGA mode.
     /E    /V    Force use of EGA mode.
     /PCSP       Force use of PC speaker.
     /NOMOUSE    Turn mouse detection off.
     /S          Start program with sound off.
     /VER or /?  Display version and parameter info.'

magazine_text='
 ZANDOLE       Version 1.00    Revision 3

  /CHANGE  Allow block chnages using up/down arrow.'

# A high-score file of 200 bytes and a few more, every byte value once or so.
mkdir -p "$work/game"
head -c 203 < <(for i in $(seq 0 255); do printf "\\$(printf '%03o' "$i")"; done) \
  > "$work/game/ZANDOLE.CFG"
cp "$work/game/ZANDOLE.CFG" "$work/before.cfg"

check() {
  local expected="$1"
  shift
  local out status=0
  out="$(cd "$work" && "$zandole" --dir "$work/game" "$@")" || status=$?
  [[ $status -eq 0 ]] || fail "zandole $* ended with status $status"
  [[ "$out" == "$expected" ]] || fail "zandole $* printed:
$out"
  cmp -s "$work/before.cfg" "$work/game/ZANDOLE.CFG" || fail "zandole $* changed ZANDOLE.CFG"
}

check "$version_text" /VER
check "$version_text" /?
check "$version_text" /ver
check "$magazine_text" /vsl
check "$magazine_text" /S /VSL /VER
finish
