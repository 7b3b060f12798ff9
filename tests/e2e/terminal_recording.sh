#!/usr/bin/env bash
# ledgerly recorded in a real terminal (tmux): figures entered, the analysis
# written to a report file, the data saved; replayed headless in an empty
# directory, the data and report files come out the same. A session ended by
# SIGTERM after a Ctrl-C replays to the same end: status 143, the same
# recovery file.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
start_tmux

# run_recorded DIR: ledgerly in DIR, recorded into DIR.rec; its pid in DIR.pid.
run_recorded() {
  mkdir -p "$work/$1"
  t new-session -d -s run -x 100 -y 30 \
    "trap '' INT; exec 3<&0; cd '$work/$1'; XDG_STATE_HOME='$work/$1.state' TERM=xterm-256color \
$ledgerly --terminal --record '$work/$1.rec' <&3 & echo \$! >'$work/$1.pid'; wait \$!; \
echo \"EXIT=\$?\"; sleep 30"
  wait_for "PRESS SPACE OR RIGHT MOUSE BUTTON"
  t send-keys -t run Space
  wait_for "NOTICE"
  t send-keys -t run Space
  wait_for "Chart your personal wealth"
}
# step TEXT KEYS...: waits for TEXT, then sends the keys ("-l TEXT" types).
step() {
  wait_for "$1"
  t send-keys -t run "${@:2}"
}
# replay_ends STATUS NAME: NAME.rec replayed headless where it was recorded
# (the screens show the directory), which starts empty again; what the
# session left goes to NAME.recorded.
replay_ends() {
  mv "$work/$2" "$work/$2.recorded"
  mv "$work/$2.state" "$work/$2.recorded.state"
  mkdir -p "$work/$2"
  status=0
  output=$(cd "$work/$2" && XDG_STATE_HOME="$work/$2.state" \
    "$ledgerly" --headless --replay "$work/$2.rec" 2>&1) || status=$?
  [ "$status" -eq "$1" ] || fail "the replay of $2 ended with $status, not $1: $output"
}
same() { cmp -s "$1" "$2" || fail "$2 differs from $1"; }

run_recorded session
t send-keys -t run a
step "C A S H" -l 5000
t send-keys -t run Enter
t send-keys -t run -l 2500.50
t send-keys -t run Enter
step "2,500.50" F7
step "F I X E D" -l 1500
t send-keys -t run Enter F7
step "P R O P E R T Y" -l 150000
t send-keys -t run Enter F7
step "E Q U I T Y" l
sleep 0.5
t send-keys -t run Enter
step "S H O R T" -l 1200
t send-keys -t run Enter F7
step "L O N G" F7
step "O T H E R" n
sleep 0.5
t send-keys -t run Enter
step "Cash and Equivalent" F5
step "Where do you want to print the report?" d
step "Print to a file" M-s
step "Cash and Equivalent" Escape
step "LEDGERLY.RPT saved. Choose a menu option." F4
step "Save data file" Tab
t send-keys -t run -l HOUSE
t send-keys -t run Enter
step "HOUSE.LDG saved. Choose a menu option" q
step "Your data has changed." n
wait_for "EXIT=0"
t kill-session -t run
[ -s "$work/session/HOUSE.LDG" ] && [ -s "$work/session/LEDGERLY.RPT" ] || stop "the session saved nothing"
replay_ends 0 session
same "$work/session.recorded/HOUSE.LDG" "$work/session/HOUSE.LDG"
same "$work/session.recorded/LEDGERLY.RPT" "$work/session/LEDGERLY.RPT"

run_recorded ended
t send-keys -t run a
step "C A S H" 1 2 3 4 Enter
step "Checking: █  \$      1,234.00 █" C-c
step "Your data has changed." c
for _ in $(seq 100); do
  screen | grep -q "Your data has changed." || break
  sleep 0.1
done
kill -TERM "$(cat "$work/ended.pid")"
wait_for "EXIT=143"
recovery=ledgerly/LEDGERLY-SAVE.LDG
[ -f "$work/ended.state/$recovery" ] || stop "no recovery file"
grep -q '^break$' "$work/ended.rec" || fail "the recording has no Ctrl-C"
replay_ends 143 ended
# The replay's recovery file is kept apart from the user's.
same "$work/ended.recorded.state/$recovery" "$work/ended.state/ledgerly/replay/LEDGERLY-SAVE.LDG"
[ -e "$work/ended.state/$recovery" ] && fail "the replay wrote the user's recovery file"
finish
