#!/usr/bin/env bash
# What pccheck sounds like in a headless run: a 440 Hz speaker tone, then an FM
# note at the same pitch, silence around them.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
cat > "$work/sound.script" <<'SCRIPT'
wait 200
key s
wait 200
key f
wait 300
key Esc
SCRIPT
headless_ends 0 "$pccheck" sound.script --wav run.wav
check() {  # check FROM TO MIN_RMS MAX_RMS MIN_HZ MAX_HZ
  local rms="" hz=""
  read -r _ rms _ hz < <("$wavcheck" "$work/run.wav" "$1" "$2") || true
  echo "$1-$2 ms: rms $rms, $hz Hz"
  awk -v r="$rms" -v h="$hz" -v a="$3" -v b="$4" -v c="$5" -v d="$6" \
    'BEGIN { exit !(r >= a && r <= b && h >= c && h <= d) }' ||
    fail "$1-$2 ms: expected rms $3-$4 and $5-$6 Hz"
}
check 0 190 0 0 0 0           # nothing before the first key
check 250 650 3000 99999 435 445   # the speaker tone
check 800 1150 300 99999 430 450   # the FM note
finish
