# Headless runs of ledgerly that collect failures: sourced by the end-to-end
# scripts after they set $build, $source and $scripts (the folder of their
# scripts and expected files). Gives $ledgerly, $work (a temporary directory,
# the current one, removed at exit) and:
#   fail TEXT              counts a failure
#   run SCRIPT [ARGS...]   a headless run that must end with status 0
#   finish NAME            the summary line and the exit status
ledgerly="$build/bin/ledgerly"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

run() {
  local script=$1
  shift
  "$ledgerly" --headless --script "$scripts/$script" "$@" >"$work/out" 2>&1
  local status=$?
  [ "$status" -eq 0 ] || fail "$script: status $status: $(cat "$work/out")"
}

finish() {
  if [ "$failures" -eq 0 ]; then
    echo "$1: all checks passed"
  fi
  exit $((failures > 0))
}
