#!/usr/bin/env bash
# Installing as Linux software: a staged `cmake --install`, the Debian package
# unpacked into a temporary root, and the installed programs run from outside
# the source tree; the manual pages render without warnings.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"

check_installed() {  # check_installed ROOT: the programs under ROOT/usr or ROOT
  local bin=$1/bin share=$1/share
  "$bin/zandole" /VER | grep -q "ZANDOLE        Version 1.00    Revision 3"
  "$bin/ledgerly" /VER | grep -q "Version 2.00"
  "$bin/zandole" --version >/dev/null
  "$bin/ledgerly" --help | grep -q -- "--headless"
  for f in ZNDLGFX.LIB AUDIOHED.ZDL AUDIOT.ZDL; do
    [ -s "$share/zandole/$f" ] || stop "missing $share/zandole/$f"
  done
  [ -s "$share/man/man6/zandole.6" ] && [ -s "$share/man/man1/ledgerly.1" ]
  [ -s "$share/applications/zandole.desktop" ] && [ -s "$share/icons/hicolor/64x64/apps/zandole.png" ]
  # A headless run from elsewhere: the check program echoes a key.
  printf 'key F1\nexpect Key 3B00\nkey Esc\n' > "$work/check.script"
  headless_ends 0 "$bin/pccheck" check.script
}

cmake --install "$build" --prefix "$work/stage" >/dev/null
check_installed "$work/stage"
echo "staged install works"

for page in zandole.6 ledgerly.1; do
  warnings=$(groff -ww -man -Tutf8 "$source_dir/docs/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  if command -v mandoc >/dev/null; then
    lint=$(mandoc -T lint "$source_dir/docs/man/$page" 2>&1 || true)
    [ -z "$lint" ] || fail "$page: $lint"
  fi
done
echo "manual pages render cleanly"

if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "skipping the package: dpkg-deb or dpkg-shlibdeps is missing"
  finish
fi
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/zandole_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2 libncursesw6 libadplug libpng16; do
  echo "$depends" | grep -q "$lib" || fail "the package does not depend on $lib"
done
dpkg-deb -x "$deb" "$work/root"
check_installed "$work/root/usr"
echo "the package installs working programs"
finish
