#!/usr/bin/env bash
# ledgerly's switches that print a text and stop: /VER, /? and /H, in any case
# and run together; /VER wins over /?.
set -u
source "$(dirname "$0")/lib/common.sh" "$@"

version="Ledgerly   Version 2.00    [QA 5]"
help="
             Ledgerly
           Version 2.00

Copyright (c) 1992 Dravlund Publishing

This program requires 300K free memory.

 /NOMOUSE - to force mouse off
 /? - to access command line info
 /VER - to access version info"

check() {
  local want_status=$1 want=$2
  shift 2
  local got status
  got=$("$ledgerly" "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$want_status" ] || [ "$got" != "$want" ]; then
    fail "ledgerly $*: status $status, output:
$got"
  fi
}

check 0 "$version" /VER
check 0 "$version" /ver
check 0 "$version" /ver /?
check 0 "$version" /NOMOUSE/VER
check 0 "$help" /?
check 0 "$help" /NOMOUSE/H

finish
