#!/usr/bin/env bash
# slibtool: a packed library lists its entries and unpacks to the same
# bytes; bad names and damaged libraries are refused with status 1, nothing
# is unpacked outside the chosen directory or through a link, and names are
# shown with their control characters escaped.
set -u
source "$(dirname "$0")/lib/common.sh" "$@"

head -c 30000 /dev/urandom >noise.bin
for i in $(seq 1 500); do echo "row $i of the board"; done >rows.txt
: >empty.bin

"$slibtool" pack game.lib E_BACK.PIC=rows.txt noise.bin --store E_NUMS.PIC=rows.txt empty.bin ||
  fail "pack: status $?"
"$slibtool" list game.lib >list.txt || fail "list: status $?"
grep -q '^version 2, 4 entries$' list.txt || fail "list header: $(head -n 1 list.txt)"
grep -q '^E_BACK.PIC *lzhuf' list.txt || fail "E_BACK.PIC not compressed"
grep -q '^NOISE.BIN *lzhuf' list.txt || fail "NOISE.BIN not named after its file"
grep -q '^E_NUMS.PIC *stored' list.txt || fail "E_NUMS.PIC not stored"
"$slibtool" unpack game.lib out || fail "unpack: status $?"
cmp -s out/E_BACK.PIC rows.txt || fail "E_BACK.PIC differs"
cmp -s out/NOISE.BIN noise.bin || fail "NOISE.BIN differs"
cmp -s out/E_NUMS.PIC rows.txt || fail "E_NUMS.PIC differs"
cmp -s out/EMPTY.BIN empty.bin || fail "EMPTY.BIN differs"

"$slibtool" pack --version 1 old.lib rows.txt && "$slibtool" list old.lib | grep -q '^version 1,' ||
  fail "version 1 library"

refused() {
  local what=$1
  shift
  "$slibtool" "$@" >/dev/null 2>err.txt
  local status=$?
  [ "$status" -eq 1 ] || fail "$what: status $status, not 1"
  grep -q '^slibtool: ' err.txt || fail "$what: no message"
}
refused "name of 16 characters" pack bad.lib ABCDEFGHIJKLMNOP=rows.txt
refused "the same name twice" pack bad.lib A=rows.txt a=noise.bin
refused "missing file" pack bad.lib nothing.bin
[ ! -e bad.lib ] || fail "a refused pack left a library"

"$slibtool" pack evil.lib ../ESCAPED=rows.txt || fail "pack of a path-like name"
refused "a name that leaves the directory" unpack evil.lib inside
[ ! -e ESCAPED ] || fail "unpack wrote outside its directory"

# Unpacking is all or nothing and writes only new files: a bad name late in
# the library, or a name already taken (even by a link), writes nothing.
"$slibtool" pack late.lib rows.txt ../ESCAPED=noise.bin || fail "pack of a late bad name"
refused "a bad name after a good one" unpack late.lib late
[ ! -e late/ROWS.TXT ] || fail "unpack wrote the entries before a bad one"
echo "keep" >victim.txt
mkdir -p taken
ln -s ../victim.txt taken/NOISE.BIN
refused "a name taken by a link" unpack game.lib taken
[ "$(cat victim.txt)" = keep ] || fail "unpack wrote through a link"
[ "$(ls taken)" = NOISE.BIN ] || fail "unpack into a directory with a taken name wrote files"

# Names are shown with their control characters escaped.
"$slibtool" pack ctl.lib $'A\e[2JB=rows.txt' || fail "pack of a name with a control character"
"$slibtool" list ctl.lib >ctl.txt || fail "list of a name with a control character"
grep -q 'A\\x1b\[2JB' ctl.txt || fail "list did not escape the name: $(cat -v ctl.txt)"
grep -q $'\e' ctl.txt && fail "list wrote a control character"
refused "a name with a control character" unpack ctl.lib ctl
grep -q 'A\\x1b\[2JB' err.txt || fail "the message did not escape the name: $(cat -v err.txt)"

head -c 100 game.lib >cut.lib
refused "a cut library" list cut.lib

finish
