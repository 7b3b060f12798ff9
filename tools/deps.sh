#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once.
# Sourced by ./run and ./test; installs through sudo when not root.
set -u

# Building and running the programs. debian/control's Build-Depends names the
# same libraries.
BUILD_PACKAGES=(
  cmake g++ pkgconf ninja-build
  libsdl2-dev libncurses-dev libadplug-dev libpng-dev
)
# Building the Debian packages (./run package, and the package check).
PACKAGE_PACKAGES=(build-essential dpkg-dev debhelper)
# The tests, the benchmarks and the tree checks, on top of both.
TEST_PACKAGES=(
  clang clang-format libgtest-dev libgmock-dev libbenchmark-dev
  tmux xvfb xauth xdotool x11-utils file groff-base mandoc lintian appstream
)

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
