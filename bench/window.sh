#!/usr/bin/env bash
# Measures the window's figures under a private Xvfb and prints a table:
# resident memory, CPU on still screens and while a card falls (10 s each),
# exec to the first frame presented, key to the next frame presented, and
# `ledgerly --report` against plain C and C++ programs doing the same reading
# and writing. A benchmark to run by hand, not a test:
#
#   bench/window.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build/, RUNS (of the start-up timings) to 10; the
# report and the plain programs run 20 × RUNS times each.
# The window writes its time stamps to the file named by VISTREL_TIMING_LOG
# (lines "open NS", "key NS", "present NS"; NS the wall clock in nanoseconds).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${2:-10}
zandole=$build/bin/zandole
ledgerly=$build/bin/ledgerly
fixture=$here/tests/calc/fixtures/household.ldg
for tool in Xvfb xdotool cc c++; do
  command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
program=""
xvfb=""
cleanup() {
  if [ -n "$program" ]; then kill -KILL "$program" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

now_ns() { echo "${EPOCHREALTIME/./}000"; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The CPU ticks of the process's sound threads (the audio device's).
sound_ticks() {
  local task sum=0
  for task in /proc/"$1"/task/*; do
    grep -q '^SDLAudio' "$task/comm" 2>/dev/null &&
      sum=$((sum + $(awk '{ print $14 + $15 }' "$task/stat" 2>/dev/null || echo 0)))
  done
  echo "$sum"
}
# cpu PID SECONDS: the percentage of one core the process used meanwhile, and
# in brackets the part of it the sound thread used.
cpu() {
  local before after sound_before sound_after hz
  hz=$(getconf CLK_TCK)
  before=$(ticks "$1")
  sound_before=$(sound_ticks "$1")
  sleep "$2"
  after=$(ticks "$1")
  sound_after=$(sound_ticks "$1")
  awk -v t=$((after - before)) -v a=$((sound_after - sound_before)) -v hz="$hz" -v s="$2" \
    'BEGIN { printf "%.2f (%.2f)", 100 * t / hz / s, 100 * (a > 0 ? a : 0) / hz / s }'
}
wait_for() {  # wait_for FILE WORD: until the time log holds WORD
  for _ in $(seq 200); do grep -q "^$2 " "$1" 2>/dev/null && return 0; sleep 0.05; done
  return 1
}
start_game() {  # start_game LOG: the game on its title screen
  rm -rf "$work/game"
  VISTREL_TIMING_LOG=$1 "$zandole" --window --dir "$work/game" >/dev/null 2>&1 &
  program=$!
  # A build without the time stamps: give the title time to show.
  wait_for "$1" present || sleep 2
}
stop_game() {
  kill -TERM "$program" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=""
}

# Exec to the first frame: the shell takes the time just before it starts the
# program; the first present the window logs ends it.
for _ in $(seq "$runs"); do
  log=$work/start.log
  rm -f "$log"
  t0=$(now_ns)
  start_game "$log"
  first=$(awk '$1 == "present" { print $2; exit }' "$log" 2>/dev/null)
  [ -n "$first" ] && echo $(((first - t0) / 1000))
  stop_game
done | median >"$work/start_us"

# Still screens and a falling card; memory once the title shows.
log=$work/play.log
start_game "$log"
# The title's tune and its echo have ended by then.
sleep 8
rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$program/status")
cpu_title=$(cpu "$program" 10)
xdotool key space
sleep 2
cpu_notices=$(cpu "$program" 10)
# Key to present on the notice pages, where only keys change the screen:
# End and Home turn to the last page and back; the next present shows it.
: >"$log"
for _ in $(seq 20); do
  xdotool key End
  sleep 0.25
  xdotool key Home
  sleep 0.25
done
key_us=$(awk '$1 == "key" { k = $2 } $1 == "present" && k { print int(($2 - k) / 1000); k = 0 }' \
  "$log" 2>/dev/null | median)
# A new game (F4, one player): the first card falls.
xdotool key Escape
sleep 1
xdotool key F4
sleep 0.5
xdotool key 1 Return
sleep 1.5
cpu_falling=$(cpu "$program" 10)
stop_game

# ledgerly --report against a plain C program reading the same file and
# writing as many bytes, both to /dev/null.
cat >"$work/plain.c" <<'EOF'
#include <stdio.h>
int main(int argc, char** argv) {
  char buffer[65536];
  FILE* in = fopen(argv[1], "rb");
  size_t n;
  if (in == NULL) return 1;
  while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) fwrite(buffer, 1, n, stdout);
  fclose(in);
  return 0;
}
EOF
cc -O2 -o "$work/plain" "$work/plain.c"
# The same in C++, with the C++ library loaded as a C++ program's usually is.
cat >"$work/plain_cxx.cpp" <<'EOF'
#include <cstdio>
#include <string>
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string name = argv[1];
  char buffer[65536];
  std::FILE* in = std::fopen(name.c_str(), "rb");
  if (in == nullptr) return 1;
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
    std::fwrite(buffer, 1, n, stdout);
  }
  std::fclose(in);
  return 0;
}
EOF
c++ -O2 -o "$work/plain_cxx" "$work/plain_cxx.cpp"
# The shell's own fork would weigh more than these short runs: a small
# launcher starts each one with posix_spawn and prints the median wall time,
# from the spawn to the reaped exit, in microseconds.
cat >"$work/spawn_median.c" <<'EOF'
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
extern char** environ;
static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}
int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const int runs = atoi(argv[1]);
  double* us = calloc((size_t)runs, sizeof *us);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  for (int i = 0; i < runs; ++i) {
    struct timespec t0, t1;
    pid_t pid;
    int status;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    if (posix_spawn(&pid, argv[2], &quiet, NULL, argv + 2, environ) != 0) return 1;
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    us[i] = (t1.tv_sec - t0.tv_sec) * 1e6 + (t1.tv_nsec - t0.tv_nsec) / 1e3;
  }
  qsort(us, (size_t)runs, sizeof *us, by_value);
  printf("%.0f\n", us[runs / 2]);
  return 0;
}
EOF
cc -O2 -o "$work/spawn_median" "$work/spawn_median.c"
spawns=$((runs * 20))
report_us=$("$work/spawn_median" "$spawns" "$ledgerly" --report "$fixture")
plain_us=$("$work/spawn_median" "$spawns" "$work/plain" "$fixture")
plain_cxx_us=$("$work/spawn_median" "$spawns" "$work/plain_cxx" "$fixture")

printf '%-44s %12s\n' "figure" "measured"
printf '%-44s %9s MB\n' "zandole window, resident memory" "$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')"
ms() { [ -n "$1" ] && awk -v u="$1" 'BEGIN { printf "%.1f", u / 1000 }' || echo n/a; }
printf '%-44s %9s ms\n' "exec to the first frame of the title" "$(ms "$(cat "$work/start_us")")"
printf '%-44s %12s\n' "CPU, % of a core (of it sound)" ""
printf '%-44s %12s\n' "  on the title" "$cpu_title"
printf '%-44s %12s\n' "  on the notices" "$cpu_notices"
printf '%-44s %12s\n' "  while a card falls" "$cpu_falling"
printf '%-44s %9s ms\n' "key press to the changed frame presented" "$(ms "$key_us")"
printf '%-44s %9s ms\n' "ledgerly --report" "$(awk -v u="$report_us" 'BEGIN { printf "%.1f", u / 1000 }')"
printf '%-44s %9s ms\n' "a plain program doing the same I/O" "$(awk -v u="$plain_us" 'BEGIN { printf "%.1f", u / 1000 }')"
printf '%-44s %10s x\n' "ledgerly --report against it" "$(awk -v a="$report_us" -v b="$plain_us" 'BEGIN { printf "%.2f", a / b }')"
printf '%-44s %9s ms\n' "the same in C++" "$(awk -v u="$plain_cxx_us" 'BEGIN { printf "%.1f", u / 1000 }')"
printf '%-44s %10s x\n' "ledgerly --report against that" "$(awk -v a="$report_us" -v b="$plain_cxx_us" 'BEGIN { printf "%.2f", a / b }')"
