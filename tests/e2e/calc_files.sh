#!/usr/bin/env bash
# ledgerly's files as a user meets them, headless: figures entered, the
# analysis printed (to a file printer) and written to a report file, saved,
# cleared and loaded again, with the data file, the report and the printout
# compared byte for byte; then a short data file, a refused overwrite and a
# report on a full disk.
set -u
build=$1
source=$2
ledgerly="$build/bin/ledgerly"
scripts="$source/tests/e2e/calc_files"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

run() {  # run SCRIPT [ARGS...]: the run must end with status 0
  local script=$1
  shift
  "$ledgerly" --headless --script "$scripts/$script" "$@" >"$work/out" 2>&1
  local status=$?
  [ "$status" -eq 0 ] || fail "$script: status $status: $(cat "$work/out")"
}

same() {  # same FILE EXPECTED
  cmp -s "$1" "$2" || fail "$1 differs from $(basename "$2")"
}

run session.txt --printer printed.prn
same HOUSE.LDG "$scripts/house.expected.ldg"
same LEDGERLY.RPT "$scripts/house.expected.rpt"
same printed.prn "$scripts/house.expected.prn"
"$ledgerly" --report HOUSE.LDG --output command.rpt || fail "--report HOUSE.LDG: status $?"
same LEDGERLY.RPT command.rpt
ls ~LEDG* >/dev/null 2>&1 && fail "a file of the save was left: $(ls ~LEDG*)"

head -c 6 HOUSE.LDG >SHORT.LDG
printf 'the old file' >OLD.LDG
ln -s /dev/full FULL.RPT
run errors.txt --printer printed.prn
[ "$(cat OLD.LDG)" = "the old file" ] || fail "the refused overwrite changed OLD.LDG"
[ "$(ls)" = "$(printf '%s\n' FULL.RPT HOUSE.LDG LEDGERLY.RPT OLD.LDG SHORT.LDG command.rpt out printed.prn)" ] ||
  fail "the directory holds: $(ls | tr '\n' ' ')"

if [ "$failures" -eq 0 ]; then
  echo "calc_files: all checks passed"
fi
exit $((failures > 0))
