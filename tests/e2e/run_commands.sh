#!/usr/bin/env bash
# The README's commands as a user types them: ./run starts each program.
# Runs against the build/ tree that ./run uses; other build trees skip it.
set -eu
build=$1
source_dir=$2
if [ "$(cd "$build" && pwd)" != "$(cd "$source_dir" && pwd)/build" ]; then
  echo "skipped: ./run builds into $source_dir/build, not $build"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$source_dir/run" zandole --dir "$work/game" /VER | grep -q "ZANDOLE        Version 1.00    Revision 3"
"$source_dir/run" ledgerly /VER | grep -qx "Ledgerly   Version 2.00    \[QA 5\]"
printf 'key a\nexpect Key 1E61\nkey Esc\n' > check.script
"$source_dir/run" pccheck --headless --script check.script
status=0
"$source_dir/run" nosuchprogram 2>/dev/null || status=$?
[ "$status" -eq 64 ] || { echo "./run with an unknown program gave $status"; exit 1; }
echo "./run works"
