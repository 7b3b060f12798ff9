#!/usr/bin/env bash
# ledgerly in terminals of other sizes than its screen (tmux). At 80 x 24 every
# screen and dialog is walked side by side with an 80 x 25 terminal given the
# same keys: the shorter one must show all of the screen but its title row or
# a bottom row with nothing on it. Larger terminals show the screen centred,
# also after a resize; smaller ones a notice that fits, and nothing typed or
# drawn meanwhile is lost.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
start_tmux

run_in() {  # run_in SESSION COLUMNS LINES: ledgerly in a session of that size
  t new-session -d -s "$1" -x "$2" -y "$3" \
    "TERM=xterm-256color LEDGERLY_PRINTER=$work/$1.prn $ledgerly --terminal; echo \"EXIT=\$?\"; sleep 30"
}

# The short pane shows the full one's rows 2-25 where row 1 holds only the
# title, or its rows 1-24 where row 25 holds one character repeated.
fits() {
  local full short title
  full=$(pane full)
  short=$(pane short)
  title=$(sed -n 1p <<<"$full" | sed 's/█//g; s/ //g')
  if [ "$title" = VistrelLedgerly ] || [ -z "$title" ]; then
    [ "$short" = "$(sed -n 2,25p <<<"$full")" ] && return 0
  fi
  [ -z "$(sed -n 25p <<<"$full" | sed 's/\(.\)\1*//')" ] && [ "$short" = "$(sed -n 1,24p <<<"$full")" ]
}
walk() {  # walk TEXT KEY...: both panes get the keys; then both show TEXT and agree
  local text=$1
  shift
  # Screens that empty the keyboard buffer once drawn get a moment first.
  sleep 0.5
  [ $# -gt 0 ] && for s in full short; do t send-keys -t $s "$@"; done
  waits_for full "$text"
  for _ in $(seq 50); do
    fits && return 0
    sleep 0.1
  done
  fail "at \"$text\" the 80 x 24 terminal hides more than the title:
$(diff <(pane full) <(pane short))"
}

run_in full 80 25
run_in short 80 24
walk "PRESS SPACE OR RIGHT MOUSE BUTTON"
walk NOTICE Space
walk "LIMITED WARRANTY" PgDn
walk "Chart your personal wealth" Space
walk "Are you sure you want to quit?" q
walk "Chart your personal wealth" n
walk "C A S H   A N D" a
walk "LEDGERLY Data Entry Help" F1
walk "C A S H   A N D" Space
walk "Checking: █  \$      1,234.50 █" 1 2 3 4 . 5 Enter
for heading in "F I X E D" "P R O P E R T Y" "E Q U I T Y"; do walk "$heading" F7; done
walk "S H O R T   T E R M" l Enter
walk "O T H E R   L I A B I L I T I E S" F8
walk "Cash and Equivalent" n Enter
walk "F5 Print" PgDn
walk "Where do you want to print the report?" F5
walk "Get printer ready." p
walk "F5 Print" c
walk "Chart your personal wealth" Escape
walk "retrieve a file" F3
walk "Load data file" Enter
walk "LEDGERLY Text Entry Help" F1
walk "Path: $work/" Space
walk "Path: /nonexistent/" -l "/nonexistent/"
walk "That path does not exist." Enter
walk "Alt-Cancel" o
walk "Chart your personal wealth" Escape
walk "save the financial data" F4
walk "Save data file" Enter
walk "Chart your personal wealth" Escape
walk "clear your existing data" F6
walk "Are you sure you want to clear your data?" Enter
walk "Chart your personal wealth" n
walk "brief introduction" F1
walk "USER'S GUIDE" Enter
walk "How to Use Ledgerly" PgDn
walk "Chart your personal wealth" Escape
walk "a little about Ledgerly" F9
walk "Version 2.00" Enter
walk "Chart your personal wealth" Escape
walk "exit from the program" q
walk "Your data has changed." Enter
[ "$(t display-message -p -t short '#{pane_title}')" = "Vistrel - Ledgerly" ] ||
  fail "the title row is not the terminal's title: $(t display-message -p -t short '#{pane_title}')"
t send-keys -t short n
waits_for short "EXIT=0"

# Larger: centred, the surround blank; a resize moves the screen at once.
run_in big 132 43
waits_for big "PRESS SPACE OR RIGHT MOUSE BUTTON"
row=$(pane big | grep -n "PRESS SPACE" | cut -d: -f1)
line=$(pane big | sed -n "${row}p")
# Row 18 of the screen, 9 rows down and 26 columns across.
[ "$row" -eq 27 ] || fail "the screen is not centred down the terminal (row $row)"
[ "${line:0:26}" = "$(printf '%26s' '')" ] && [ "${line:26:1}" = ▄ ] ||
  fail "the screen is not centred across the terminal: $line"
[ -z "$(pane big | sed -n '1,9p;35,43p' | tr -d ' \n')" ] || fail "the surround is not blank"
t resize-window -t big -x 100 -y 30
for _ in $(seq 50); do
  [ "$(pane big | grep -n "PRESS SPACE" | cut -d: -f1)" = 20 ] && break
  sleep 0.1
done
[ "$(pane big | grep -n "PRESS SPACE" | cut -d: -f1)" = 20 ] || fail "a resize did not move the screen"

# Smaller: the notice, wrapped at blanks; keys typed meanwhile wait.
t resize-window -t big -x 60 -y 20
waits_for big "ledgerly needs a terminal of at least 80x24 (this one is"
waits_for big "60x20)."
t send-keys -t big Space
sleep 0.5
t resize-window -t big -x 30 -y 4
waits_for big "at least 80x24 (this one is"
t resize-window -t big -x 12 -y 2
waits_for big "Needs 80x24."
t resize-window -t big -x 80 -y 24
waits_for big "NOTICE"
finish
