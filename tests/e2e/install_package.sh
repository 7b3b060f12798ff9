#!/usr/bin/env bash
# Installing as Linux software: a staged `cmake --install` and the Debian
# packages unpacked into a temporary root, the installed programs run from
# outside the source tree; the manual pages render without warnings, the
# AppStream metadata validates and lintian finds nothing to say against the
# packages. Skipped, after the staged install's checks, only when the package
# tools cannot be had.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"

check_installed() {  # check_installed PREFIX: the programs under PREFIX (/usr or the stage)
  local share=$1/share size program
  "$1/games/zandole" /VER | grep -q "ZANDOLE        Version 1.00    Revision 3"
  "$1/bin/ledgerly" /VER | grep -q "Version 2.00"
  "$1/games/zandole" --version >/dev/null
  "$1/bin/ledgerly" --help | grep -q -- "--headless"
  for f in ZNDLGFX.LIB AUDIOHED.ZDL AUDIOT.ZDL; do
    [ -s "$share/games/zandole/$f" ] || stop "missing $share/games/zandole/$f"
  done
  for program in zandole ledgerly; do
    [ -s "$share/applications/$program.desktop" ] || fail "no desktop entry for $program"
    [ -s "$share/metainfo/org.example.vistrel.$program.metainfo.xml" ] ||
      fail "no AppStream metadata for $program"
    for size in 16 32 48 64 128 256; do
      file "$share/icons/hicolor/${size}x$size/apps/$program.png" |
        grep -q "PNG image data, $size x $size" || fail "no $size-pixel icon for $program"
    done
  done
  # The installed game finds its data from anywhere: the title sequence
  # through to the playing screen.
  headless_ends 3 -C "$work/run" "$1/games/zandole" "$source_dir/tests/e2e/game_mode.script" \
    --dir "$work/run/game"
  [ -s "$work/run/playing.png" ] || fail "the installed game did not reach the playing screen"
  rm -rf "$work/run"
}

cmake --install "$build" --prefix "$work/stage" >/dev/null
check_installed "$work/stage"
[ -s "$work/stage/share/man/man6/zandole.6" ] && [ -s "$work/stage/share/man/man1/ledgerly.1" ] ||
  fail "the manual pages are not installed"
[ ! -e "$work/stage/bin/pccheck" ] || fail "pccheck is installed"
echo "staged install works"

for page in zandole.6 ledgerly.1; do
  warnings=$(groff -ww -man -Tutf8 "$source_dir/docs/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  lint=$(mandoc -T lint "$source_dir/docs/man/$page" 2>&1 || true)
  [ -z "$lint" ] || fail "$page: $lint"
done
echo "manual pages render cleanly"

for metainfo in "$source_dir"/assets/desktop/*.metainfo.xml; do
  appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null ||
    fail "$(appstreamcli validate --no-net --pedantic "$metainfo")"
done
echo "the AppStream metadata validates"

# A clean package build has only what Build-Depends names: every package the
# build takes here (the compiler aside, which build-essential brings) is there.
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$source_dir/debian/control" |
  sed 's/^Build-Depends://; /^[A-Z]/d' | tr ',' '\n' | awk '{print $1}')
for package in $(source "$source_dir/tools/deps.sh" && echo "${BUILD_PACKAGES[@]}"); do
  [ "$package" = g++ ] || grep -qx "$package" <<<"$build_depends" ||
    fail "debian/control's Build-Depends lacks $package"
done

# The packages do not depend on this build: a sanitizer build leaves them to
# the plain one.
if grep -q '^VISTREL_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then finish; fi
for tool in dpkg-buildpackage dh lintian; do
  if ! command -v "$tool" >/dev/null; then
    [ "$failures" -eq 0 ] || finish
    echo "SKIPPED: the package checks need $tool (tools/deps.sh installs it)"
    exit 77
  fi
done

packages=$build/packages
"$source_dir/tools/package.sh" "$packages" >/dev/null || stop "the package build failed"
for program in zandole ledgerly; do
  deb=$(ls "$packages/${program}"_*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "$program Depends: $depends"
  dpkg-deb -x "$deb" "$work/root"
done
for lib in libsdl2 libncursesw6 libadplug libpng16; do
  dpkg-deb -f "$packages"/zandole_*.deb Depends | grep -q "$lib" ||
    fail "the game's package does not depend on $lib"
done
dpkg-deb -f "$packages"/ledgerly_*.deb Depends | grep -q libncursesw6 ||
  fail "the calculator's package does not depend on libncursesw6"
check_installed "$work/root/usr"
echo "the packages install working programs"

# Errors and warnings, and of the informational tags those of the hardening.
report=$(lintian --info --fail-on error,warning "$packages"/*.deb 2>&1) || fail "lintian: $report"
if grep -q 'hardening-no-' <<<"$report"; then fail "lintian: $report"; fi
echo "lintian passes the packages"
finish
