#!/usr/bin/env bash
# ledgerly in a real terminal (tmux), as a user runs it: the start-up pages,
# an amount on the cash screen, a pasted path, the changed-data question,
# and the exit with the terminal given back.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
start_tmux

t new-session -d -s run -x 100 -y 30 \
  "TERM=xterm-256color $ledgerly --terminal; echo \"EXIT=\$?\"; sleep 30"
wait_for "PRESS SPACE OR RIGHT MOUSE BUTTON"
t send-keys -t run Space
wait_for "NOTICE"
t send-keys -t run Space
wait_for "Chart your personal wealth"
t send-keys -t run a
wait_for "C A S H   A N D   E Q U I V A L E N T"
t send-keys -t run 1 2 3 4 . 5 Enter
wait_for "Checking: █  \$      1,234.50 █"
wait_for "This should include passbook savings accounts only."
# A pasted text comes in one burst, more keys than the PC's keyboard
# buffer holds; none of them may be lost.
t send-keys -t run F3
wait_for "Use this menu choice to retrieve a file"
t send-keys -t run F3
wait_for "Load data file"
t send-keys -t run -l "ABCDEFGHIJKLMNOPQRSTUVWXY"
wait_for "Path: ABCDEFGHIJKLMNOPQRSTUVWXY"
t send-keys -t run Escape
wait_for "Chart your personal wealth"
t send-keys -t run q
wait_for "Use this choice to exit from the program"
t send-keys -t run Enter
wait_for "Your data has changed."
t send-keys -t run n
wait_for "EXIT=0"
screen | grep -q "Chart your personal wealth" && fail "the program's screen stayed after the exit"
finish
