# Driving a program in a real terminal: sourced by common.sh.
#   start_tmux       a tmux server of the script's own, ended at exit with
#                    what runs in it
#   t ARGS...        tmux on that server
#   pane SESSION [ARGS...]   that session's pane as text (capture-pane ARGS)
#   waits_for SESSION TEXT   waits up to 10 s for TEXT in that pane, else stops
#   screen           the pane "run" as text
#   wait_for TEXT    waits up to 10 s for TEXT on the screen, else stops
start_tmux() {
  command -v tmux >/dev/null || stop "tmux is missing"
  socket="$work/tmux.sock"
  at_exit end_tmux
  # The server stays when a script ends its last session, so that the next
  # new-session never meets a server on its way out.
  t start-server \; set-option -g exit-empty off
}
t() { tmux -S "$socket" "$@"; }
# Ends the server, then waits up to 5 s for what ran in its panes: a program
# that the hang-up makes write a recovery file writes it into $work.
end_tmux() {
  local leaders line fields stat
  leaders=" $(t list-panes -a -F '#{pane_pid}' 2>/dev/null | tr '\n' ' ')"
  t kill-server 2>/dev/null || true
  for _ in $(seq 50); do
    local running=0
    for stat in /proc/[0-9]*/stat; do
      read -r line 2>/dev/null <"$stat" || continue
      read -ra fields <<<"${line##*) }"  # state, parent, group, session, ...
      [[ $leaders == *" ${fields[3]} "* ]] && running=1 && break
    done
    [ "$running" = 0 ] && return 0
    sleep 0.1
  done
}
pane() { t capture-pane -t "$1" -p "${@:2}"; }
waits_for() {
  for _ in $(seq 100); do
    pane "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  pane "$1"
  stop "not in $1: $2"
}
screen() { pane run; }
wait_for() { waits_for run "$1"; }
