# A private X display for window tests: sourced by common.sh.
#   start_xvfb              Xvfb on a free display and DISPLAY exported, the
#                           display and $program ended at exit; SDL gets no
#                           sound device unless the script chose one in
#                           SDL_AUDIODRIVER; HOME is $work/home, so the
#                           programs' settings start empty, and screenshots
#                           go to its Pictures directory, $pictures
#   find_window NAME        the mapped window of that title, in $window (up to 30 s)
#   open_window NAME CMD... CMD in the background ($program), its window NAME
#                           found and the pointer put over it
#   shows DIR PICTURE       whether the window shows PICTURE (its screenshots
#                           are saved in DIR)
#   ends_within SECONDS     whether $program ends in time
start_xvfb() {
  local tool
  for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || stop "$tool is missing"
  done
  # Xvfb takes a free display and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  # A window program the script left running goes with the display.
  at_exit 'kill -KILL ${program:-} 2>/dev/null || true; kill $xvfb 2>/dev/null || true'
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || stop "Xvfb did not start"
  export DISPLAY=:$(cat "$work/display") SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  # The X and D-Bus libraries SDL loads keep some memory to the end of the
  # process; leak checking is for our code and the unit tests do it.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
  export HOME=$work/home
  unset XDG_CONFIG_HOME
  pictures=$HOME/Pictures
  mkdir -p "$pictures"
}

find_window() {
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1) && [ -n "$window" ] && return 0
    sleep 0.1
  done
  # What is there instead, to tell a slow start from a wrong title.
  xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sed 's/^/shown: /' >&2 || true
  stop "no window named $1 appeared"
}

# No window manager runs here: the pointer over a window gives it the keys.
open_window() {
  local name=$1
  shift
  "$@" &
  program=$!
  find_window "$name"
  xdotool mousemove --window "$window" 5 5
}

# shows DIR PICTURE: presses PrintScreen until the raw screenshot the program
# saves in DIR equals PICTURE (a headless run's shot of the same screen), up to
# 20 s for slow builds; false if it never does.
shows() {
  local dir=$1 picture=$2 shot
  for _ in $(seq 40); do
    rm -f "$dir"/*.png
    xdotool key Print
    for _ in $(seq 10); do ls "$dir"/*-raw.png >/dev/null 2>&1 && break; sleep 0.1; done
    shot=$(ls "$dir"/*-raw.png 2>/dev/null | head -n 1)
    [ -n "$shot" ] && cmp -s "$shot" "$picture" && return 0
    sleep 0.4
  done
  return 1
}

# ends_within SECONDS: waits for $program to end; false if it is still running.
ends_within() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$program" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
