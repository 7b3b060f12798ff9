# Driving a program in a real terminal: sourced by common.sh.
#   start_tmux       a tmux server of the script's own, ended at exit
#   t ARGS...        tmux on that server
#   screen           the pane "run" as text
#   wait_for TEXT    waits up to 10 s for TEXT on the screen, else stops
start_tmux() {
  command -v tmux >/dev/null || stop "tmux is missing"
  socket="$work/tmux.sock"
  at_exit 't kill-server 2>/dev/null || true'
  # The server stays when a script ends its last session, so that the next
  # new-session never meets a server on its way out.
  t start-server \; set-option -g exit-empty off
}
t() { tmux -S "$socket" "$@"; }
screen() { t capture-pane -t run -p; }
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  screen
  stop "not on the screen: $1"
}
