#!/usr/bin/env bash
# Builds a fuzz target with clang's libFuzzer and runs it over its corpus for
# a while: the picture library's (slib_fuzz, corpus/) or the terminal input
# decoder's (decode_fuzz, corpus-decode/).
#   tests/fuzz/run.sh [BUILD_DIR [SECONDS [TARGET]]]
# Exits 77 when clang or its libFuzzer is missing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-fuzz}
seconds=${2:-20}
target=${3:-slib_fuzz}
corpus=$here/corpus
max_len=70000
if [ "$target" = decode_fuzz ]; then
  corpus=$here/corpus-decode
  max_len=4096
fi

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found" >&2
  exit 77
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
  echo "fuzz: clang's libFuzzer not found" >&2
  exit 77
fi

mkdir -p "$build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --target "$target" >"$build/build.log" 2>&1 ||
  { tail -n 40 "$build/build.log" >&2; exit 1; }

# New inputs go to a corpus in the build tree; the one kept in the source
# tree is only read.
mkdir -p "$build/corpus"
# A finding ends the run with status 1: libFuzzer's own 77 would read as
# "no libFuzzer" above.
"$build/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
  -error_exitcode=1 -artifact_prefix="$build/" -print_final_stats=1 "$build/corpus" "$corpus"
