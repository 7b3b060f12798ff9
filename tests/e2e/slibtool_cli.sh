#!/usr/bin/env bash
# slibtool: a packed library lists its entries and unpacks to the same
# bytes; bad names and damaged libraries are refused with status 1, and
# nothing is unpacked outside the chosen directory.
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

head -c 100 game.lib >cut.lib
refused "a cut library" list cut.lib

finish
