#!/usr/bin/env bash
# The layers as the build keeps them: no source above the stand-in PC is compiled
# with a host library's flags, every include goes down the layers, programs use
# only the stand-in PC's public headers, and its program-facing part none of the
# host side's.
set -u
source "$2/tests/e2e/lib/common.sh" "$@"
src=$source_dir

upper='game|calc|engine|textui|shell'
commands="$build/compile_commands.json"
[ -f "$commands" ] || stop "no $commands"

# The flags the host libraries bring, as pkg-config gives them; -I/usr/include
# and the like are everybody's.
host_flags=$(pkg-config --cflags sdl2 ncursesw adplug libpng cairo fontconfig | tr ' ' '\n' |
  grep -v -x -e '' -e '-I/usr/include' | sort -u)
[ -n "$host_flags" ] || fail "pkg-config gave no host library flags"
# One compile command a line: "file<TAB>command" (CMake writes each field on a line of its own).
entries=$(awk '
  /^ *"command":/ { sub(/^ *"command": "/, ""); sub(/",?$/, ""); command = $0 }
  /^ *"file":/ { sub(/^ *"file": "/, ""); sub(/",?$/, ""); print $0 "\t" command }
' "$commands")
# CMake passes an imported target's include directories as -isystem.
patterns=$(while IFS= read -r flag; do
  case "$flag" in
    -I*) printf ' %s\n -isystem %s\n' "$flag" "${flag#-I}" ;;
    *) printf ' %s\n' "$flag" ;;
  esac
done <<<"$host_flags")
grep -F -f <(echo "$patterns") <<<"$entries" | grep -q "^$src/platform/sdl/sdl_front_end.cpp" ||
  fail "the window's front end is compiled without the host library flags: the check sees nothing"
while IFS=$'\t' read -r file _; do
  fail "$file is compiled with a host library's flags"
done < <(grep -F -f <(echo "$patterns") <<<"$entries" | grep -E "^$src/($upper)/")
grep -qE "^$src/($upper)/" <<<"$entries" || fail "no source of the upper layers in $commands"

# Who may include whom, by folder.
allowed() {
  case "$1" in
    game) echo 'game engine shell platform' ;;
    calc) echo 'calc textui shell platform' ;;
    engine) echo 'engine platform' ;;
    textui) echo 'textui platform' ;;
    shell) echo 'shell platform' ;;
  esac
}
cd "$src" || exit 1
for layer in game calc engine textui shell; do
  while IFS=: read -r file included; do
    target=${included%%/*}
    case " $(allowed "$layer") " in
      *" $target "*) ;;
      *) fail "$file includes $included, a layer it may not use" ;;
    esac
    if [ "$target" = platform ] && [[ $included == platform/*/* ]]; then
      fail "$file includes $included, inside the stand-in PC (use its public headers)"
    fi
  done < <(grep -rHoE '^#include "[a-z]+/[^"]+"' "$layer" | sed 's/#include "\(.*\)"/\1/')
done

# Inside the stand-in PC: what programs use never reaches the host side.
while IFS=: read -r file included; do
  fail "$file includes $included, a part of the host side"
done < <(grep -rHoE '^#include "platform/(host|audio|headless|terminal|sdl)/[^"]+"' \
  platform/machine platform/devices platform/bios platform/dos platform/program platform/*.h |
  sed 's/#include "\(.*\)"/\1/')
while IFS=: read -r file included; do
  fail "$file includes $included, a layer above the stand-in PC"
done < <(grep -rHoE "^#include \"($upper)/[^\"]+\"" platform | sed 's/#include "\(.*\)"/\1/')

finish
