#!/usr/bin/env bash
# ledgerly with the names a Linux user has, headless: long names in the status
# box, the overwrite question, the lists and the Filename field, each box inside
# the screen and the screen under it restored; names in UTF-8 and names that
# are no UTF-8 typed, listed, loaded and saved under their own bytes.
set -u
source "$(dirname "$0")/lib/common.sh" "$@"
scripts="$source_dir/tests/e2e/calc_names"
house="$source_dir/tests/e2e/calc_files/house.expected.ldg"
export LC_ALL=C.UTF-8

row() {  # row FILE N: line N of a dump
  sed -n "$2p" "$1"
}
# Every row of a dump 80 characters wide: nothing ran over the screen's edge.
whole_screen() {
  [ "$(wc -l <"$1")" -eq 25 ] || fail "$1 has $(wc -l <"$1") rows"
  local n=0 line
  while IFS= read -r line; do
    n=$((n + 1))
    [ "$(printf '%s' "$line" | wc -m)" -eq 80 ] || fail "$1: row $n is not 80 characters wide"
  done <"$1"
}
# The dumps alike but for rows FIRST to LAST.
alike_but() {  # alike_but A B FIRST LAST
  diff <(sed "$3,$4d" "$1") <(sed "$3,$4d" "$2") >/dev/null || fail "$1 and $2 differ outside rows $3-$4"
}

long=the-household-figures-of-the-whole-family-for-the-year-two-thousand-and-twenty-six-kept-for-the-tax-office-and-the-bank.LDG
cp "$house" "$long"
headless_ends 3 "$ledgerly" "$scripts/long.txt"
for dump in menu status question refused picked loaded; do whole_screen $dump.txt; done
[ -f abcdefghijklmnopqrstuvwxyz012345.LDG ] || fail "the typed name was not saved: $(ls)"
row status.txt 20 | grep -q "│ abcdefghijklm....LDG saved. Choose a menu option │" ||
  fail "status: $(row status.txt 20)"
grep -q "The file abcdefghijklmnopqrstuvwxyz012345.LDG exists in" question.txt ||
  fail "the question does not name the file: $(grep 'The file' question.txt)"
# After No the title picture is drawn again; only the status box is gone.
alike_but status.txt refused.txt 19 21
grep -q "│  the-ho....LDG  " picked.txt || fail "the list: $(grep -- '-ho' picked.txt)"
grep -q "Filename: the-...k " picked.txt || fail "the field: $(grep Filename picked.txt)"
row loaded.txt 20 | grep -q "│ the-househol....LDG loaded. Choose a menu option │" ||
  fail "status: $(row loaded.txt 20)"
[ "$(head -n 23 loaded.txt | cut -c1-16)" = "$(head -n 23 menu.txt | cut -c1-16)" ] ||
  fail "the menu column changed"

mkdir enc && cd enc || exit 1
cp "$house" "$(printf 'old\351.LDG')"
cp "$house" résumé.LDG
headless_ends 3 "$ledgerly" "$scripts/encodings.txt"
[ "$(head -c 252 café.LDG | tr -d '\0' | wc -c)" -eq 0 ] || fail "café.LDG is not the empty figures"
grep -q "│  old■.LDG       " listed.txt && grep -q "│  résumé.LDG     " listed.txt ||
  fail "the list: $(grep -E 'old|sum' listed.txt)"
[ "$(ls | LC_ALL=C sort | tr '\n' ' ')" = "$(printf 'caf\303\251.LDG listed.txt old\351.LDG r\303\251sum\303\251.LDG ')" ] ||
  fail "the directory holds: $(ls | tr '\n' ' ')"
cmp -s "$(printf 'old\351.LDG')" "$house" && fail "the save did not reach the file that is no UTF-8"
[ "$(wc -c <"$(printf 'old\351.LDG')")" -eq 252 ] || fail "old?.LDG is not a data file"

finish
