# What every end-to-end script shares, sourced first with the arguments CTest
# gives the script, the build and the source directory:
#   source "$(dirname "$0")/lib/common.sh" "$@"
# Gives $build and $source_dir (absolute paths), the build's programs
# ($zandole, $ledgerly, $pccheck, $slibtool, $wavcheck), $work (a temporary
# directory, the current one, removed at exit; XDG_STATE_HOME is another)
# and:
#   fail TEXT...        counts a failure; the script goes on
#   stop TEXT...        a failure after which the script cannot go on: ends it
#   finish              the summary line and the exit status
#   at_exit COMMAND     runs COMMAND at exit, before $work is removed
#   headless [-C DIR] PROGRAM SCRIPT [ARGS...]
#                       a headless run of PROGRAM on the script file SCRIPT,
#                       in DIR (made if missing; default the current
#                       directory); sets $status and $output (both streams)
#   headless_ends STATUS [-C DIR] PROGRAM SCRIPT [ARGS...]
#                       the same, and a failure unless it ends with STATUS
# and, from the files beside this one, a terminal (tmux.sh) and an X display
# (xvfb.sh) for the scripts that need them.
e2e_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "$1" && pwd) || exit 1
source_dir=$(cd "$2" && pwd) || exit 1
zandole=$build/bin/zandole
ledgerly=$build/bin/ledgerly
pccheck=$build/bin/pccheck
slibtool=$build/bin/slibtool
wavcheck=$build/bin/wavcheck

e2e_name=$(basename "$0" .sh)
failures=0
exit_commands=()

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

stop() {
  fail "$@"
  finish
}

finish() {
  if [ "$failures" -eq 0 ]; then
    echo "$e2e_name: all checks passed"
    exit 0
  fi
  echo "$e2e_name: $failures checks failed"
  exit 1
}

at_exit() {
  exit_commands+=("$1")
}

e2e_clean_up() {
  local ended=$? command
  for command in "${exit_commands[@]}"; do
    eval "$command"
  done
  cd / && rm -rf "$work" "$e2e_state"
  # A script that ends without finish still fails for what it counted.
  if [ "$ended" -eq 0 ] && [ "$failures" -gt 0 ]; then exit 1; fi
}

work=$(mktemp -d)
# Recovery files and their notes go to a state directory of the run's own,
# beside $work: one that an earlier run left in the user's would be offered
# at start.
e2e_state=$(mktemp -d)
export XDG_STATE_HOME=$e2e_state
trap e2e_clean_up EXIT
cd "$work" || exit 1
# Recovery files and other state stay with the run: one left by a run that
# was killed would otherwise greet every later one.
export XDG_STATE_HOME="$work/.state"

headless() {
  local dir=.
  if [ "$1" = -C ]; then
    dir=$2
    shift 2
  fi
  local program=$1 script=$2
  shift 2
  mkdir -p "$dir"
  status=0
  output=$(cd "$dir" && "$program" --headless --script "$script" "$@" 2>&1) || status=$?
}

headless_ends() {
  local expected=$1
  shift
  headless "$@"
  if [ "$1" = -C ]; then shift 2; fi
  [ "$status" -eq "$expected" ] ||
    fail "$(basename "$1") ${*:2} ended with status $status, not $expected:
$output"
}

source "$e2e_lib/tmux.sh"
source "$e2e_lib/xvfb.sh"
