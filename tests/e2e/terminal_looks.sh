#!/usr/bin/env bash
# What the terminal is sent and what it sends (tmux): the PC's colours as RGB
# on direct-colour terminals, none at all under NO_COLOR, the line-drawing set
# in a C locale; input bytes that are broken or out of bounds, a paste, the
# mouse on a centred screen and its wheel; Ctrl-Z and fg; a Latin-1 locale.
set -eu
source "$(dirname "$0")/lib/common.sh" "$@"
start_tmux

# start SESSION ENV...: ledgerly at 80 x 24, with what it sends kept in SESSION.bytes.
start() {
  local session=$1
  shift
  t new-session -d -s "$session" -x 80 -y 24 "sleep 0.3; env $* $ledgerly --terminal; sleep 30"
  t pipe-pane -t "$session" -o "cat >$work/$session.bytes"
}
# The parameters of every SGR sequence SESSION was sent, one a line.
sgr() { grep -aoE $'\e\\[[0-9;:]*m' "$work/$1.bytes" | sed 's/^.\[//; s/m$//' | sort -u; }

start direct TERM=xterm-direct
start truecolor TERM=xterm-256color COLORTERM=truecolor
start mono TERM=xterm-256color NO_COLOR=1
start ascii TERM=xterm-256color LANG=C LC_ALL=C
for s in direct truecolor mono ascii; do waits_for $s "PRESS SPACE OR RIGHT MOUSE BUTTON"; done
for s in direct truecolor mono ascii; do t send-keys -t $s Space; done
for s in direct truecolor mono ascii; do waits_for $s NOTICE; done
sleep 0.5
for s in direct truecolor mono ascii; do t send-keys -t $s Space; done
for s in direct truecolor mono ascii; do waits_for $s "Chart your personal wealth"; done
sleep 0.5

# Red, cyan, light cyan, dark grey, light red and black of the PC's palette,
# exactly; no 256-colour index, and black not as the theme's colour 0.
for s in direct truecolor; do
  colours=$(sgr $s | tr ':' ';')
  for rgb in "48;2;;170;0;0" "48;2;;0;170;170" "38;2;;85;255;255" "38;2;;85;85;85" \
    "38;2;;255;85;85" "38;2;;0;0;0" "48;2;;0;0;0"; do
    grep -qxF "$rgb" <<<"$colours" || fail "$s: no $rgb among: $colours"
  done
  grep -qE '^[34]8;5;' <<<"$colours" && fail "$s: 256-colour indices sent: $colours"
  grep -qxE '[34]0' <<<"$colours" && fail "$s: black sent as a palette index: $colours"
done

# NO_COLOR: attributes only, and the menu's highlight still shows.
sgr mono | grep -vxE '0|1|4|7|0?(;[147])*' && fail "NO_COLOR: colours sent: $(sgr mono)"
pane mono -e | grep -q $'\e\\[7m\\|\e\\[[0-9;]*;7m' || fail "NO_COLOR: nothing shown in reverse"

# A C locale: only ASCII bytes, frames from the line-drawing set.
LC_ALL=C grep -aq $'[\x80-\xff]' "$work/ascii.bytes" && fail "C locale: bytes beyond ASCII sent"
grep -aqF $'\e(0' "$work/ascii.bytes" || fail "C locale: the line-drawing set is not used"
pane ascii | grep -qF "Chart your personal wealth" || fail "C locale: the text is not shown"

# A paste is typed as keys, its line end as Enter, an Esc in it as no key at
# all (outside a paste Esc 3 would be Alt-3).
t send-keys -t direct a
waits_for direct "C A S H   A N D"
sleep 0.5
t set-buffer -b amount $'12\e34.5\r'
t paste-buffer -p -b amount -t direct
waits_for direct "Checking: █  \$      1,234.50 █"

# The wheel scrolls the viewer three lines a notch, as Down and Up do.
t send-keys -t truecolor F1
sleep 0.5
t send-keys -t truecolor Enter
waits_for truecolor "USER'S GUIDE"
row() { pane truecolor | grep -n "Your net worth is what" | cut -d: -f1; }
first=$(row)
t send-keys -t truecolor -H 1b 5b 3c 36 35 3b 34 30 3b 31 30 4d  # ESC[<65;40;10M
for _ in $(seq 30); do [ "$(row)" = $((first - 3)) ] && break; sleep 0.1; done
[ "$(row)" = $((first - 3)) ] || fail "a notch of the wheel did not scroll three lines ($first, $(row))"

# Ctrl-Z hands the shell a terminal without mouse reports, paste marks or the
# alternate screen; fg takes them back. Direct colour, where what curses sends
# goes out through the front end, must be all out before the process stops.
t new-session -d -s shell -x 80 -y 24 "bash --norc --noprofile -i"
t pipe-pane -t shell -o "cat >$work/shell.bytes"
t send-keys -t shell "TERM=xterm-direct $ledgerly --terminal" Enter
waits_for shell "PRESS SPACE OR RIGHT MOUSE BUTTON"
modes() { t display-message -p -t shell '#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}'; }
[ "$(modes)" = 111 ] || fail "running: modes $(modes)"
t send-keys -t shell C-z
for _ in $(seq 30); do [ "$(modes)" = 000 ] && break; sleep 0.1; done
[ "$(modes)" = 000 ] || fail "suspended: modes $(modes)"
grep -aqF $'\e[?2004l' "$work/shell.bytes" || fail "suspended: bracketed paste left on"
t send-keys -t shell "fg" Enter
for _ in $(seq 30); do [ "$(modes)" = 111 ] && break; sleep 0.1; done
[ "$(modes)" = 111 ] || fail "after fg: modes $(modes)"
waits_for shell "PRESS SPACE OR RIGHT MOUSE BUTTON"

# pccheck shows each key and the mouse: broken bytes lose nothing after them,
# numbers beyond a terminal's are dropped, and a click on the centred screen
# lands on the cell under it.
t new-session -d -s check -x 100 -y 30 "TERM=xterm-256color $pccheck --terminal; sleep 30"
waits_for check "Key none"
t send-keys -t check -H c3 1b 5b 41
waits_for check "Key 4800"
t send-keys -t check -H ff ff 61
waits_for check "Key 1E61"
t send-keys -t check -H 1b 5b 39 39 39 39 39 39 39 39 39 39 7e 62  # ESC[9999999999~ b
waits_for check "Key 3062"
t send-keys -t check -H 1b 5b 3c 30 3b 33 30 30 30 30 30 30 30 30 3b 35 4d 63  # column 300,000,000
waits_for check "Key 2E63"
t send-keys -t check -H 1b 5b 3c 33 35 3b 31 32 3b 34 4d  # ESC[<35;12;4M: cell 11,3 of the terminal
waits_for check "Mouse 8,8 buttons 0"

# Latin-1: characters in its own bytes both ways (é is E9h there, 82h on the PC).
localedef -i en_US -f ISO-8859-1 "$work/en_US.ISO-8859-1" 2>/dev/null ||
  [ -d "$work/en_US.ISO-8859-1" ] || stop "cannot make a Latin-1 locale"
t new-session -d -s latin -x 100 -y 30 \
  "sleep 0.3; LOCPATH=$work LC_ALL=en_US.ISO-8859-1 TERM=xterm-256color $pccheck --terminal; sleep 30"
t pipe-pane -t latin -o "cat >$work/latin.bytes"
waits_for latin "Key none"
t send-keys -t latin -H e9
waits_for latin "Key 0082"
LC_ALL=C grep -aqP '[\xc2-\xf4][\x80-\xbf]' "$work/latin.bytes" && fail "Latin-1: UTF-8 sent"
LC_ALL=C grep -aqP '\xe9' "$work/latin.bytes" || fail "Latin-1: no é sent"
finish
