#!/usr/bin/env bash
# tools/package.sh OUTPUT_DIR: builds the Debian packages of the tree with
# dpkg-buildpackage into OUTPUT_DIR. The source is copied to OUTPUT_DIR/source
# with its files' times, and the build directory there is kept, so that a
# second run builds only what changed.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
source_copy=$out/source

# Everything but the kept build directory goes, so that files removed from
# the tree do not linger in the copy.
mkdir -p "$source_copy"
find "$source_copy" -mindepth 1 -maxdepth 1 ! -name 'obj-*' -exec rm -rf {} +
rm -f "$out"/*.deb "$out"/*.ddeb "$out"/*.buildinfo "$out"/*.changes
if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The tracked files and the new ones not ignored, as they stand now.
  (cd "$here" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     tar --null -T - -cf -) | tar -xf - -C "$source_copy"
else
  tar -C "$here" --exclude='./build' --exclude='./build-*' -cf - . | tar -xf - -C "$source_copy"
fi

log=$out/build.log
if ! (cd "$source_copy" &&
      DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage -us -uc -b -nc -jauto) >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "tools/package.sh: the package build failed; the whole log is $log" >&2
  exit 1
fi
ls "$out"/*.deb
