# Driving a program in a real terminal: sourced by the end-to-end scripts.
# Gives $work (a temporary directory, removed at exit) and:
#   t ARGS...        tmux on this script's own server
#   screen           the pane "run" as text
#   wait_for TEXT    waits up to 10 s for TEXT on the screen, else fails
command -v tmux >/dev/null || { echo "tmux is missing"; exit 1; }
work=$(mktemp -d)
socket="$work/tmux.sock"
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
t() { tmux -S "$socket" "$@"; }
screen() { t capture-pane -t run -p; }
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "not on the screen: $1"; screen; exit 1
}
