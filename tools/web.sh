#!/usr/bin/env bash
# tools/web.sh BUILD-DIR [NATIVE-BUILD-DIR]: builds the site for web browsers
# into BUILD-DIR/site with Debian's emscripten. The FM chip's emulator comes
# from Debian's adplug source package, fetched once into BUILD-DIR; the game's
# data files from the native build (build/ unless named).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out=$1
native=${2:-$here/build}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# emscripten's JavaScript optimiser runs on node with Debian's acorn; its
# compiler cache is Debian's prebuilt one, which it only reads.
export NODE_PATH=/usr/share/nodejs
export EM_CACHE=${EM_CACHE:-/usr/share/emscripten/cache}

adplug=$(find "$out/adplug" -maxdepth 3 -name nemuopl.cpp -path '*/src/*' 2>/dev/null | head -n 1)
if [ -z "$adplug" ]; then
  mkdir -p "$out/adplug"
  if ! apt-cache showsrc adplug >/dev/null 2>&1 || [ -z "$(apt-cache showsrc adplug 2>/dev/null)" ]; then
    echo "tools/web.sh: no source package of adplug: add a deb-src line (see README.md)" >&2
    exit 1
  fi
  (cd "$out/adplug" && apt-get source -qq adplug >/dev/null 2>&1) || {
    echo "tools/web.sh: apt-get source adplug failed" >&2
    exit 1
  }
  adplug=$(find "$out/adplug" -maxdepth 3 -name nemuopl.cpp -path '*/src/*' | head -n 1)
fi
adplug=$(dirname "$(dirname "$adplug")")

if [ ! -f "$native/build.ninja" ]; then
  cmake -S "$here" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$native" --target game_data >/dev/null
data=$(cd "$native/share/games/zandole" && pwd)

if [ ! -f "$out/build.ninja" ] ||
   ! grep -qxF "VISTREL_WEB_GAME_DATA:PATH=$data" "$out/CMakeCache.txt"; then
  emcmake cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVISTREL_WARNINGS_AS_ERRORS=ON -DVISTREL_ADPLUG_SOURCE="$adplug" \
    -DVISTREL_WEB_GAME_DATA="$data" >/dev/null
fi
cmake --build "$out" --target site
