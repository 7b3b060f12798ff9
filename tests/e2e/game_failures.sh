#!/usr/bin/env bash
# The game's data files missing or damaged, and a full disk at exit: every
# fatal message is printed in text mode and ends the game with status 1; the
# high-score file on a full disk raises the saving form of the disk error
# prompt (compared with its reference shot), Retry asks again, Ignore goes on.
# VISTREL_UPDATE_REFERENCE=1 writes the shot as the new reference instead.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh" "$@"
scripts="$source_dir/tests/e2e"

# An installed layout of our own, whose data directory holds only what a
# case leaves there: bin/zandole, with its modules, beside share/games/zandole.
mkdir -p "$work/bin" "$work/share/games/zandole"
cp "$zandole" "$(dirname "$zandole")"/*.so "$work/bin/"
data="$build/share/games/zandole"
library="$data/ZNDLGFX.LIB"

# fatal NAME MESSAGE [ARGUMENTS...]: the run in directory NAME ends with
# status 1 after printing MESSAGE on a line of its own, back in text mode.
fatal() {
  local name="$1" message="$2"
  shift 2
  headless_ends 1 -C "$work/$name" "$work/bin/zandole" "$scripts/game_mode.script" \
    --dir "$work/$name/game" --clock 12:00:00 "$@"
  grep -qxF -- "$message" <<<"$output" || fail "$name printed:
$output"
}

# data FILE...: the data directory holds just these of the built files.
data() {
  rm -f "$work/share/games/zandole/"*
  local file
  for file in "$@"; do cp "$data/$file" "$work/share/games/zandole/"; done
}

data ZNDLGFX.LIB AUDIOT.ZDL
fatal no-header "Can't open AUDIOHED.ZDL!"
data ZNDLGFX.LIB AUDIOHED.ZDL
fatal no-sounds "Can't open AUDIOT.ZDL!"
data AUDIOHED.ZDL AUDIOT.ZDL
fatal no-library "can't load ega gname" /E
fatal no-library-cga "can't load cga gname" /C

# A library without the EGA cards, packed from the built one's entries.
"$slibtool" unpack "$library" "$work/entries" >/dev/null
mkdir -p "$work/no-blocks/game"
(cd "$work/entries" && "$slibtool" pack "$work/no-blocks/game/ZNDLGFX.LIB" \
  $(ls | grep -v '^E_BLOCKS.PIC$')) >/dev/null
fatal no-blocks "can't load ega blocks" /E

# A library of a later version, and one whose first chunk lost its mark.
mkdir -p "$work/version/game" "$work/chunk/game"
printf 'SLIB\003\000\000\000' >"$work/version/game/ZNDLGFX.LIB"
fatal version "Unsupported file ver 3"
cp "$library" "$work/chunk/game/ZNDLGFX.LIB"
first_chunk=$(grep -obUa CUNK "$library" | head -1 | cut -d: -f1)
printf 'XUNK' | dd of="$work/chunk/game/ZNDLGFX.LIB" bs=1 seek="$first_chunk" conv=notrunc \
  status=none
fatal chunk "LIB File - BAD HeaderID!"

# ZANDOLE.CFG on a full disk: reading it gives zeros, writing fails.
data ZNDLGFX.LIB AUDIOHED.ZDL AUDIOT.ZDL
mkdir -p "$work/full/game"
ln -s /dev/full "$work/full/game/ZANDOLE.CFG"
headless_ends 0 -C "$work/full" "$work/bin/zandole" "$scripts/game_fulldisk.script" \
  --dir "$work/full/game" --clock 12:00:00 /E
shot="$work/full/game_fulldisk.png"
wanted="$source_dir/tests/reference/game_fulldisk.png"
[[ -f "$shot" ]] || stop "no disk error prompt came up"
if [[ -n "${VISTREL_UPDATE_REFERENCE:-}" ]]; then
  cp "$shot" "$wanted"
else
  cmp -s "$shot" "$wanted" || fail "the disk error prompt differs from the reference"
fi
cmp -s "$shot" "$work/full/retried.png" || fail "Retry did not ask again"
cmp -s "$shot" "$work/full/second.png" || fail "the second write did not ask"

# The same on a file system that is really full (a small tmpfs, where this
# run may mount one): the same prompts, and the old table stays whole.
mkdir -p "$work/small"
if mount -t tmpfs -o size=64k tmpfs "$work/small" 2>/dev/null; then
  at_exit "umount '$work/small' 2>/dev/null || true"
  mkdir -p "$work/small/game"
  printf 'OLD TABLE%191s' '' >"$work/small/game/ZANDOLE.CFG"
  dd if=/dev/zero of="$work/small/game/fill" bs=1k count=200 2>/dev/null || true
  mkdir -p "$work/shots"
  headless_ends 0 -C "$work/shots" "$work/bin/zandole" "$scripts/game_fulldisk.script" \
    --dir "$work/small/game" --clock 12:00:00 /E
  cmp -s "$work/shots/game_fulldisk.png" "$wanted" || fail "no disk error prompt on a full file system"
  cmp -s "$work/shots/game_fulldisk.png" "$work/shots/second.png" || fail "the second write did not ask"
  [ "$(head -c 9 "$work/small/game/ZANDOLE.CFG")" = "OLD TABLE" ] || fail "the old table was damaged"
  [ "$(ls "$work/small/game")" = "$(printf 'ZANDOLE.CFG\nfill')" ] || fail "a spare was left: $(ls "$work/small/game")"
else
  echo "no tmpfs may be mounted here: the full file system is not tried"
fi

finish
