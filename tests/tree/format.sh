#!/usr/bin/env bash
# Every C++ file of the tree is as clang-format (with the tree's .clang-format) leaves it.
set -u
source "$2/tests/e2e/lib/common.sh" "$@"
cd "$source_dir" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
[ "${#files[@]}" -gt 0 ] || stop "no C++ files found"
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 ||
    fail "$f is not clang-format clean (clang-format -i $f)"
done
finish
