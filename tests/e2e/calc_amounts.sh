#!/usr/bin/env bash
# ledgerly with amounts wider than its fields, headless: values loaded from a
# file show inside their boxes, the editor leaves nothing of them behind, and
# the analysis keeps a large total on its line.
set -u
source "$(dirname "$0")/lib/common.sh" "$@"
export LC_ALL=C.UTF-8

# The cash total and Checking 100,000,000,000, Savings -999,999,999.99.
big='\245\000\100\267\103\072'
printf "$big$big"'\236\366\377\047\153\356' >BIG.LDG
head -c 234 /dev/zero >>BIG.LDG
headless_ends 3 "$ledgerly" "$source_dir/tests/e2e/calc_amounts/big.txt"

field() {  # field DUMP ROW: the box of a field, columns 54 to 73
  local line
  line=$(sed -n "$2p" "$1")
  printf '%s' "${line:53:20}"
}
check() {  # check DUMP ROW EXPECTED
  [ "$(field "$1" "$2")" = "$3" ] || fail "$1 row $2: \"$(field "$1" "$2")\", not \"$3\""
}
out='█  $<Out of range> █'
check shown.txt 5 "$out"
check shown.txt 7 "$out"
check edited.txt 5 '█  $ <Out of range █'
check stored.txt 5 "$out"
check stored.txt 7 '█  $         12.00 █'
for dump in shown edited stored analysis; do
  while IFS= read -r line; do
    [ "$(printf '%s' "$line" | wc -m)" -eq 80 ] || fail "$dump.txt: a row is not 80 characters wide"
  done <$dump.txt
done
grep -q '▐ Total  *\$101,000,000,012\.00 ' analysis.txt ||
  fail "the cash total: $(grep -A1 Total analysis.txt | head -n 2)"

finish
