#!/usr/bin/env bash
# ledgerly as a user runs it, headless: the start-up pages, the menu, the
# entry screens with their keys and clicks, the quit and clear questions,
# help and about; the screens cell for cell; the entry beep on the speaker;
# the way back to a host shell with its settings block prepared.
set -u
source "$(dirname "$0")/lib/common.sh" "$@"
scripts="$source_dir/tests/e2e/calc_menu"

headless_ends 0 "$ledgerly" "$scripts/session.txt"
for screen in menu cash; do
  cmp -s "$screen.txt" "$scripts/$screen.expected.txt" ||
    fail "the $screen screen differs: $(diff "$screen.txt" "$scripts/$screen.expected.txt")"
done

headless_ends 0 "$ledgerly" "$scripts/mouse.txt" /HELP

# The settings file of the host shell's stand-in: the signature, then the
# 16-byte block with the mouse switched off (byte 6, bit 2).
printf 'DravLund\0\0\0\0\0\0\0\004\0\0\0\0\0\0\0\0\0' >shell.cfg
VISTREL_SHELL="$work/shell.cfg" headless_ends 0 "$ledgerly" "$scripts/shell_mouse_off.txt"
block=$(od -An -tx1 -j9 -N7 shell.cfg | tr -d ' \n')
[ "$block" = "0000a000040014" ] || fail "settings block after the run: $block"

# The beep: 800 Hz for 170 ms, the only sound of the run.
headless "$ledgerly" "$scripts/beep.txt" --wav beep.wav
loud=$(tail -c +45 beep.wav | od -An -v -td2 -w2 | awk '{v = $1 < 0 ? -$1 : $1} v > 2000 {n++} END {print n + 0}')
[ "$loud" -ge 6615 ] && [ "$loud" -le 8820 ] || fail "the entry beep lasts $loud samples"

finish
