#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once.
# Sourced by ./run and ./test; installs through sudo when not root.
set -u

# Building and running the programs. debian/control's Build-Depends names the
# same libraries.
BUILD_PACKAGES=(
  cmake g++ pkgconf ninja-build
  libsdl2-dev libncurses-dev libadplug-dev libpng-dev libcairo2-dev
)
# Building the Debian packages (./run package, and the package check).
PACKAGE_PACKAGES=(build-essential dpkg-dev debhelper)
# The tests, the benchmarks and the tree checks, on top of both; the charts'
# font.
TEST_PACKAGES=(
  clang clang-format libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  tmux xvfb xauth xdotool x11-xkb-utils x11-utils file groff-base mandoc lintian appstream
  ncurses-term locales
)

# The site for web browsers (./run web, and its tests in ./test): emscripten
# and its JavaScript optimiser's parser, dpkg-source for adplug's source
# package, and headless Chromium driven through the DevTools protocol.
WEB_PACKAGES=(emscripten node-acorn dpkg-dev chromium python3-websocket)

deps_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]+"${missing[@]}"}"
}

deps_install() {
  local missing
  missing=$(deps_missing "$@")
  [ -z "$missing" ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "Missing Debian packages: $missing" >&2
      echo "Install them as root: apt-get install $missing" >&2
      return 1
    fi
  fi
  echo "Installing Debian packages: $missing" >&2
  if ! { "${sudo[@]}" apt-get update -qq >&2 &&
         DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq $missing >&2; }; then
    echo "Could not install: $missing (try: apt-get install $missing)" >&2
    return 1
  fi
}

# Where emscripten gets its FM emulator: Debian's source package of adplug.
# Adds the distribution's deb-src line when apt knows no source of it.
deps_web_sources() {
  [ -n "$(apt-cache showsrc adplug 2>/dev/null)" ] && return 0
  local sudo=() codename
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || {
      echo "No source package of adplug: add a deb-src line to apt's sources as root" >&2
      return 1
    }
    sudo=(sudo)
  fi
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || {
    echo "Unknown Debian release: add a deb-src line for adplug to apt's sources" >&2
    return 1
  }
  echo "Adding Debian's source packages of $codename to apt's sources" >&2
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: $codename" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    "${sudo[@]}" tee /etc/apt/sources.list.d/vistrel-deb-src.sources >/dev/null &&
    "${sudo[@]}" apt-get update -qq >&2
}
