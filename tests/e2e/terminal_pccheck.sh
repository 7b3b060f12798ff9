#!/usr/bin/env bash
# pccheck in a real terminal (tmux): keys echoed as BIOS words, the screen shown
# as code page 437, the terminal given back at the end and on SIGTERM.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
start_tmux

t new-session -d -s run -x 100 -y 30 \
  "TERM=xterm-256color $pccheck --terminal; echo \"EXIT=\$?\"; sleep 30"
wait_for "pccheck: the stand-in PC's screen"
wait_for "Bx ░ ▒ ▓ │ ┤"
t send-keys -t run a
wait_for "Key 1E61"
t send-keys -t run F1
wait_for "Key 3B00"
t send-keys -t run C-Left
wait_for "Key 7300"
t send-keys -t run BTab
wait_for "Key 0F00"
t send-keys -t run Escape
wait_for "EXIT=0"
# The terminal is back in its normal mode: what the shell prints shows plainly.
screen | grep -q "Bx ░" && fail "the program's screen stayed after the exit"

t kill-session -t run
t new-session -d -s run -x 100 -y 30 \
  "TERM=xterm-256color $pccheck --terminal; echo \"EXIT=\$?\"; sleep 30"
wait_for "Key none"
# Only this pane's program: other tests may run a pccheck of their own.
pkill -TERM -P "$(t display-message -p -t run '#{pane_pid}')" -x pccheck
wait_for "EXIT=143"

# Too small a terminal shows a notice instead of a broken screen.
t kill-session -t run
t new-session -d -s run -x 60 -y 20 "TERM=xterm $pccheck --terminal; sleep 30"
wait_for "needs a terminal of at least 80x24"
finish
