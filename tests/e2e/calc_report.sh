#!/usr/bin/env bash
# ledgerly --report: data files of the fixtures give their report files, to a
# file with CR LF line ends and to standard output; missing and short data
# files give a message, status 1 and no report.
set -u
source "$(dirname "$0")/lib/common.sh" "$@"
fixtures="$source_dir/tests/calc/fixtures"

# The fixtures show a form feed as <0C> and end lines with LF.
visible() { sed -e 's/\x0c/<0C>/g' "$@"; }

for set in zeros household negative cash_only networth_10000 fixed_30; do
  out="$work/$set.rpt"
  if ! "$ledgerly" --report "$fixtures/$set.ldg" --output "$out" >"$work/console" 2>&1; then
    fail "$set: status $? ($(cat "$work/console"))"
    continue
  fi
  lines=$(wc -l <"$out")
  crs=$(tr -cd '\r' <"$out" | wc -c)
  [ "$lines" -gt 0 ] && [ "$lines" -eq "$crs" ] || fail "$set: $lines lines but $crs CR"
  sed -e 's/\r$//' "$out" | visible | cmp -s - "$fixtures/$set.file.txt" ||
    fail "$set: the report file differs from $set.file.txt"
  [ -s "$work/console" ] && fail "$set: wrote to the console: $(cat "$work/console")"

  "$ledgerly" --report "$fixtures/$set.ldg" >"$work/stdout" 2>&1 || fail "$set: status $? to stdout"
  visible "$work/stdout" | cmp -s - "$fixtures/$set.file.txt" ||
    fail "$set: the report on standard output differs from $set.file.txt"
done

expect_failure() {
  local message=$1
  shift
  local got status
  got=$("$ledgerly" "$@" 2>&1)
  status=$?
  [ "$status" -eq 1 ] || fail "$*: status $status, not 1"
  [ "$got" = "$message" ] || fail "$*: said '$got', not '$message'"
}

expect_failure "MISSING.LDG does not exist." --report MISSING.LDG --output OUT.RPT
head -c 6 "$fixtures/household.ldg" >SHORT.LDG
expect_failure "SHORT.LDG is too short for a data file: it holds 6 of its 252 bytes." \
  --report SHORT.LDG --output OUT.RPT
expect_failure "SHORT.LDG is too short for a data file: it holds 6 of its 252 bytes." \
  --report SHORT.LDG
[ -e OUT.RPT ] && fail "a report was written for a missing or short data file"

# A recording never names a file its replay writes: the report goes to
# standard output instead of the recorded --output.
"$ledgerly" --record REPORT.REC --report "$fixtures/household.ldg" --output RECORDED.RPT ||
  fail "the recorded report ended with status $?"
rm RECORDED.RPT
"$ledgerly" --headless --replay REPORT.REC >"$work/replayed" || fail "the replay: status $?"
[ -e RECORDED.RPT ] && fail "the replay wrote the recorded --output"
visible "$work/replayed" | cmp -s - "$fixtures/household.file.txt" ||
  fail "the replayed report on standard output differs"

finish
