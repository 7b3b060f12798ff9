/*
 * The handler only stores the signal's number, as little else is allowed inside one; the program
 * is told later, when DeliverQuitSignal runs in ordinary code. There is one slot, so a later
 * signal replaces one not yet taken.
 */
#include "platform/host/signals.h"

#include <csignal>

#include "platform/machine.h"

namespace pc {
namespace {

volatile std::sig_atomic_t g_quit_signal = 0;

void OnQuitSignal(int signal) { g_quit_signal = signal; }

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
// A shell's status for a run that a signal ended.
constexpr int kSignalStatusBase = 128;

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

void DeliverQuitSignal() { DeliverQuitSignal(TakeQuitSignal()); }

void DeliverQuitSignal(int signal) {
  if (signal == SIGINT) {
    RequestBreak();
  } else if (signal != 0) {
    // SIGTERM, number 15, gives status 143.
    RequestQuit(QuitReason::Signal, kSignalStatusBase + signal);
  }
}

}  // namespace pc
