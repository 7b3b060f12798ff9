#!/usr/bin/env bash
# ledgerly's files as a user meets them, headless: figures entered, the
# analysis printed (to a file printer) and written to a report file, saved,
# cleared and loaded again, with the data file, the report and the printout
# compared byte for byte; then a short data file, a refused overwrite and a
# report on a full disk.
set -u
source "$(dirname "$0")/lib/common.sh" "$@"
scripts="$source_dir/tests/e2e/calc_files"

same() {  # same FILE EXPECTED
  cmp -s "$1" "$2" || fail "$1 differs from $(basename "$2")"
}

headless_ends 0 "$ledgerly" "$scripts/session.txt" --printer printed.prn
same HOUSE.LDG "$scripts/house.expected.ldg"
same LEDGERLY.RPT "$scripts/house.expected.rpt"
same printed.prn "$scripts/house.expected.prn"
"$ledgerly" --report HOUSE.LDG --output command.rpt || fail "--report HOUSE.LDG: status $?"
same LEDGERLY.RPT command.rpt
ls ~LEDG* >/dev/null 2>&1 && fail "a file of the save was left: $(ls ~LEDG*)"

head -c 6 HOUSE.LDG >SHORT.LDG
printf 'the old file' >OLD.LDG
ln -s /dev/full FULL.RPT
headless_ends 0 "$ledgerly" "$scripts/errors.txt" --printer printed.prn
[ "$(cat OLD.LDG)" = "the old file" ] || fail "the refused overwrite changed OLD.LDG"
[ "$(ls)" = "$(printf '%s\n' FULL.RPT HOUSE.LDG LEDGERLY.RPT OLD.LDG SHORT.LDG command.rpt printed.prn)" ] ||
  fail "the directory holds: $(ls | tr '\n' ' ')"

finish
