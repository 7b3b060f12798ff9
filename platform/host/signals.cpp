#include "platform/host/signals.h"

#include <csignal>

namespace pc {
namespace {

volatile std::sig_atomic_t g_quit_signal = 0;

void OnQuitSignal(int signal) { g_quit_signal = signal; }

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void CatchQuitSignals() {
  for (const int s : kQuitSignals) {
    std::signal(s, OnQuitSignal);
  }
}

void ReleaseQuitSignals() {
  for (const int s : kQuitSignals) {
    std::signal(s, SIG_DFL);
  }
}

int TakeQuitSignal() {
  const int signal = g_quit_signal;
  g_quit_signal = 0;
  return signal;
}

void NoteQuitSignal(int signal) { g_quit_signal = signal; }

}  // namespace pc
