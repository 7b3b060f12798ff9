#!/usr/bin/env bash
# pccheck in a window under Xvfb: keys reach it, PrintScreen saves the window's
# picture, the CGA mode shows at 640 x 200, Esc ends it with status 0.
set -eu
build=$1
SDL_AUDIODRIVER=disk  # records what the audio device plays
source "$(dirname "$0")/lib/xvfb.sh"
export SDL_DISKAUDIOFILE=$work/audio.raw

cd "$work"
"$build/bin/pccheck" --window &
program=$!
find_window pccheck
# No window manager runs here: the pointer over the window gives it the keys.
xdotool mousemove --window "$window" 100 100
xdotool windowfocus "$window" 2>/dev/null || true
sleep 0.3
xdotool key 2
for _ in $(seq 5); do
  sleep 0.5
  xdotool key Print
  for _ in $(seq 20); do ls screenshot-*.png >/dev/null 2>&1 && break 2; sleep 0.1; done
done
shot=$(ls screenshot-*.png | head -n 1)
size=$(file "$shot")
echo "$size"
echo "$size" | grep -q "640 x 200" || { echo "the screenshot is not the CGA picture"; exit 1; }
# The speaker tone reaches the audio device.
xdotool key s
sleep 1
xdotool key Escape
status=0
wait $program || status=$?
[ "$status" -eq 0 ] || { echo "pccheck ended with $status"; exit 1; }
loudest=0
seconds=$(( $(stat -c %s "$work/audio.raw") / 88200 ))
for s in $(seq 0 "$seconds"); do
  read -r _ rms _ hz < <("$build/bin/wavcheck" "$work/audio.raw" $((s * 1000)) $((s * 1000 + 1000)))
  if [ "${rms%.*}" -gt "$loudest" ]; then loudest=${rms%.*}; pitch=$hz; fi
done
echo "loudest second of the audio device: rms $loudest, $pitch Hz"
[ "$loudest" -gt 2000 ] && awk -v h="$pitch" 'BEGIN { exit !(h > 400 && h < 480) }' ||
  { echo "the speaker tone did not reach the audio device"; exit 1; }
echo "window run passed"
