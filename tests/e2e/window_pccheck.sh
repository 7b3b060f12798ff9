#!/usr/bin/env bash
# pccheck in a window under Xvfb: keys reach it, PrintScreen saves the window's
# picture, the CGA mode shows at 640 x 200, Esc ends it with status 0.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
SDL_AUDIODRIVER=disk  # records what the audio device plays
start_xvfb
export SDL_DISKAUDIOFILE=$work/audio.raw

# The CGA picture as a headless run shoots it, to compare the window's with.
mkdir -p "$work/headless"
printf 'key 2\nwait 200\nscreenshot cga.png\nkey Esc\n' > "$work/headless/cga.script"
headless_ends 0 -C "$work/headless" "$pccheck" cga.script
"$pccheck" --window &
program=$!
find_window pccheck
# No window manager runs here: the pointer over the window gives it the keys.
xdotool mousemove --window "$window" 100 100
sleep 0.3
xdotool key 2
shows "$pictures" "$work/headless/cga.png" || stop "the window does not show the CGA picture"
echo "the window shows the CGA picture at 640 x 200"
# The speaker tone reaches the audio device.
xdotool key s
sleep 1
xdotool key Escape
ends_within 30 || {
  kill -KILL "$program"
  stop "pccheck did not end"
}
status=0
wait $program || status=$?
[ "$status" -eq 0 ] || fail "pccheck ended with $status"
# Some tenth of a second of the recording holds the tone (a slow build may
# break it up elsewhere, when the stream is anchored again).
heard=""
tenths=$(( $(stat -c %s "$work/audio.raw") / 8820 ))
for s in $(seq 0 "$tenths"); do
  read -r _ rms _ hz < <("$wavcheck" "$work/audio.raw" $((s * 100)) $((s * 100 + 100)))
  if awk -v r="$rms" -v h="$hz" 'BEGIN { exit !(r > 2000 && h > 435 && h < 445) }'; then
    heard="rms $rms, $hz Hz at $((s * 100)) ms"
    break
  fi
done
if [ -n "$heard" ]; then
  echo "the audio device played the tone: $heard"
else
  fail "the speaker tone did not reach the audio device"
fi
finish
