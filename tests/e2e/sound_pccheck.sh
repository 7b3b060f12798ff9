#!/usr/bin/env bash
# What pccheck sounds like in a headless run: a 440 Hz speaker tone, then an FM
# note at the same pitch, silence around them.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/sound.script" <<'SCRIPT'
wait 200
key s
wait 200
key f
wait 300
key Esc
SCRIPT
(cd "$work" && "$build/bin/pccheck" --headless --script sound.script --wav run.wav)
check() {  # check FROM TO MIN_RMS MAX_RMS MIN_HZ MAX_HZ
  read -r _ rms _ hz < <("$build/bin/wavcheck" "$work/run.wav" "$1" "$2")
  echo "$1-$2 ms: rms $rms, $hz Hz"
  awk -v r="$rms" -v h="$hz" -v a="$3" -v b="$4" -v c="$5" -v d="$6" \
    'BEGIN { exit !(r >= a && r <= b && h >= c && h <= d) }' ||
    { echo "expected rms $3-$4 and $5-$6 Hz"; exit 1; }
}
check 0 190 0 0 0 0           # nothing before the first key
check 250 650 3000 99999 435 445   # the speaker tone
check 800 1150 300 99999 430 450   # the FM note
echo "sound run passed"
