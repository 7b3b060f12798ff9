#!/usr/bin/env bash
# Fuzzes the picture library loader and the expander for 20 seconds.
# Passes with a note when clang's libFuzzer is not installed.
build=$1
source=$2
bash "$source/tests/fuzz/run.sh" "$build/fuzz" 20
status=$?
if [ "$status" -eq 77 ]; then
  echo "skipped: no clang libFuzzer"
  exit 0
fi
exit "$status"
