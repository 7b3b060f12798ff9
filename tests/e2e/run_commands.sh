#!/usr/bin/env bash
# The README's commands as a user types them: ./run starts each program,
# quietly once everything is built.
# Runs against the build/ tree that ./run uses; other build trees skip it.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
if [ "$build" != "$source_dir/build" ]; then
  echo "skipped: ./run builds into $source_dir/build, not $build"
  finish
fi
"$source_dir/run" zandole --dir "$work/game" /VER | grep -q "ZANDOLE        Version 1.00    Revision 3"
"$source_dir/run" ledgerly /VER | grep -qx "Ledgerly   Version 2.00    \[QA 5\]"
printf 'key a\nexpect Key 1E61\nkey Esc\n' > check.script
"$source_dir/run" pccheck --headless --script check.script
# Everything is built now: ./run says nothing of the build.
noise=$("$source_dir/run" ledgerly /VER 2>&1 >/dev/null)
[ -z "$noise" ] || fail "./run with nothing to build printed: $noise"
# Each program's help is its own: the game prints nothing and takes no --printer.
game_help=$("$source_dir/run" zandole --help)
calc_help=$("$source_dir/run" ledgerly -h)
grep -q '^zandole - ' <<<"$game_help" || fail "zandole --help: $game_help"
! grep -q -- '--printer' <<<"$game_help" || fail "zandole --help offers --printer"
grep -q -- '--report FILE.LDG' <<<"$calc_help" && grep -q -- '--printer DEST' <<<"$calc_help" ||
  fail "ledgerly -h: $calc_help"
status=0
"$source_dir/run" nosuchprogram 2>/dev/null || status=$?
[ "$status" -eq 64 ] || fail "./run with an unknown program gave $status"
finish
