#!/usr/bin/env bash
# Fuzzes the terminal's input decoder for 15 seconds.
# Passes with a note when clang's libFuzzer is not installed.
build=$1
source=$2
bash "$source/tests/fuzz/run.sh" "$build/fuzz-decode" 15 decode_fuzz
status=$?
if [ "$status" -eq 77 ]; then
  echo "skipped: no clang libFuzzer"
  exit 0
fi
exit "$status"
