#!/usr/bin/env bash
# ledgerly in a real terminal (tmux) asked to end by the host: Ctrl-C asks as
# Quit does, on the entry screen too; SIGTERM with figures typed keeps them
# in a recovery file, says where on standard error and ends with 143; the
# next start offers to load them. A printer command that never ends leaves
# the program deaf to none of it.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
start_tmux

export XDG_STATE_HOME="$work/state"
# The wrapper shell ignores SIGINT so that it lives on to report the status;
# ledgerly catches it itself.
run_ledgerly() {
  rm -f "$work/pid" "$work/err.txt"
  t new-session -d -s run -x 100 -y 30 \
    "trap '' INT; exec 3<&0; XDG_STATE_HOME='$XDG_STATE_HOME' TERM=xterm-256color \
LEDGERLY_PRINTER='|$work/stuck' \
$ledgerly --terminal <&3 2>'$work/err.txt' & echo \$! >'$work/pid'; wait \$!; \
echo \"EXIT=\$?\"; sleep 30"
  wait_for "PRESS SPACE OR RIGHT MOUSE BUTTON"
  t send-keys -t run Space
  wait_for "NOTICE"
  t send-keys -t run Space
}

printf '#!/bin/sh\necho $$ >"%s/printer.pid"\nexec sleep 1000\n' "$work" >"$work/stuck"
chmod +x "$work/stuck"

run_ledgerly
wait_for "Chart your personal wealth"
t send-keys -t run a
wait_for "C A S H   A N D   E Q U I V A L E N T"
t send-keys -t run 1 2 3 4 Enter
wait_for "Checking: █  \$      1,234.00 █"
t send-keys -t run C-c
wait_for "Your data has changed."
t send-keys -t run c
for _ in $(seq 100); do
  screen | grep -q "Your data has changed." || break
  sleep 0.1
done
screen | grep -q "Your data has changed." && fail "Cancel left the question up"
screen | grep -qF "Checking: █  \$      1,234.00 █" || fail "the entry screen did not come back"

kill -TERM "$(cat "$work/pid")"
wait_for "EXIT=143"
recovery="$work/state/ledgerly/LEDGERLY-SAVE.LDG"
[ -f "$recovery" ] || fail "no recovery file"
[ "$(stat -c %s "$recovery" 2>/dev/null)" = 252 ] || fail "the recovery file is not a data file"
grep -qF "$recovery" "$work/err.txt" || fail "standard error does not name the file: $(cat "$work/err.txt")"
t kill-session -t run

run_ledgerly
wait_for "LEDGERLY-SAVE.LDG holds figures"
t send-keys -t run y
wait_for "LEDGERLY-SAVE.LDG loaded."
t send-keys -t run q
wait_for "Use this choice to exit from the program"
t send-keys -t run Enter
wait_for "Your data has changed."
t send-keys -t run n
wait_for "EXIT=0"
t kill-session -t run

# Printing to a command that never ends: the printing box stays, SIGTERM
# still ends the program, and the command goes with it.
run_ledgerly
wait_for "Chart your personal wealth"
t send-keys -t run n
wait_for "F5 Print"
t send-keys -t run F5
wait_for "Where do you want to print the report?"
t send-keys -t run p
wait_for "Get printer ready."
t send-keys -t run o
wait_for "Printing Ledgerly Report."
for _ in $(seq 100); do [ -s "$work/printer.pid" ] && break; sleep 0.1; done
kill -TERM "$(cat "$work/pid")"
wait_for "EXIT=143"
kill -0 "$(cat "$work/printer.pid")" 2>/dev/null && fail "the printer command still runs"
t kill-session -t run

# Nothing changed: Ctrl-C asks the plain quit question, and Yes ends the run.
run_ledgerly
wait_for "Chart your personal wealth"
t send-keys -t run C-c
wait_for "Are you sure you want to quit?"
t send-keys -t run y
wait_for "EXIT=0"
finish
