#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once.
# Sourced by ./run and ./test; installs through sudo when not root.
set -u

LISTED_PACKAGES=(
  cmake g++ make pkg-config ninja-build clang clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libncurses-dev libadplug-dev libpng-dev
)
TEST_PACKAGES=(tmux xvfb xauth xdotool x11-utils groff-base mandoc dpkg-dev)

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
