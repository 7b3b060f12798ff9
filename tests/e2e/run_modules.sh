#!/usr/bin/env bash
# The host modules: a report loads none of the host libraries, and works from
# a program copied alone; there a screenshot, a WAV file and the terminal say
# that their module is missing, and end the run with their usual failure.
set -u
source "$(dirname "$0")/lib/common.sh" "$@"
fixtures="$source_dir/tests/calc/fixtures"

# What the dynamic loader maps for a report, from the build tree.
LD_DEBUG=libs "$ledgerly" --report "$fixtures/household.ldg" >"$work/report" 2>"$work/loaded" ||
  fail "the report ended with status $?"
for library in libSDL2 libncursesw libtinfo libadplug libpng libcairo libfontconfig; do
  grep -q "$library" "$work/loaded" && fail "the report loaded $library"
done
grep -q "libc.so" "$work/loaded" || fail "the loader's list names no library at all"

mkdir -p "$work/lone"
cp "$ledgerly" "$work/lone/"
"$work/lone/ledgerly" --report "$fixtures/household.ldg" >"$work/lone_report" 2>&1 ||
  fail "a lone ledgerly's report ended with status $?"
cmp -s "$work/report" "$work/lone_report" || fail "a lone ledgerly's report differs"

printf 'wait 500\nscreenshot shot.png\n' >"$work/shot.script"
headless_ends 2 -C "$work/shots" "$work/lone/ledgerly" "$work/shot.script"
grep -q "screenshot: .*media.so" <<<"$output" || fail "the screenshot's failure said: $output"
[ -e "$work/shots/shot.png" ] && fail "a screenshot was written without the module"
# Beside its modules, the same run writes it.
headless_ends 3 -C "$work/shots" "$ledgerly" "$work/shot.script"
[ -s "$work/shots/shot.png" ] || fail "no screenshot beside the modules"

got=$("$work/lone/ledgerly" --headless --wav "$work/run.wav" /VER 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "--wav without the module: status $status, not 1"
grep -q "cannot record the sound: .*media.so" <<<"$got" || fail "--wav without the module said: $got"

got=$("$work/lone/ledgerly" --terminal </dev/null 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "--terminal without the module: status $status, not 1"
grep -q "cannot load the terminal front end: .*terminal.so" <<<"$got" ||
  fail "--terminal without the module said: $got"

finish
