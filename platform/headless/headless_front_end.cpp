/*
 * Plays a script of commands to a program that runs without a window, and reports on stderr when
 * the program does not behave as the script says. Idle drives it: each call flushes the console,
 * then carries on a pending wait, runs the next command, or moves towards the next At moment and
 * plays its group there. Due and NextMoment only look at the same position, so they can be asked
 * without moving the script on. Failed checks and the end of the script leave by throwing
 * ProgramExit, so the code after such a call does not run.
 */
#include "platform/headless/headless_front_end.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

#include "platform/headless/text_screen.h"
#include "platform/host/console_out.h"
#include "platform/host/modules.h"
#include "platform/host/recording.h"
#include "platform/host/video_out.h"
#include "platform/mouse.h"
#include "platform/program.h"

namespace pc::headless {
namespace {

bool WriteDump(const std::string& path, std::string& error) {
  const auto rows = TextScreenRows();
  if (!rows) {
    error = "the screen is in a graphics mode, not a text mode";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& row : *rows) out << row << '\n';
  // Closed before the test, so that an error in writing out the last buffered bytes is seen as
  // well.
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

void PrintScreen() {
  const auto rows = TextScreenRows();
  if (!rows) {
    std::fprintf(stderr, "(video mode %02Xh is a graphics mode)\n",
                 Peek(kBiosDataSeg, kBdaVideoMode));
    return;
  }
  std::fprintf(stderr, "The text screen:\n");
  // The bars show where each row starts and ends, which makes blanks at the edges visible.
  for (const std::string& row : *rows) std::fprintf(stderr, "|%s|\n", row.c_str());
}

}  // namespace

HeadlessFrontEnd::HeadlessFrontEnd(Script script) : script_(std::move(script)) {}

void HeadlessFrontEnd::Refresh() { FlushConsole(); }

// An At command is due once its moment has come. Wait and Until are not due, as they only let time
// pass and are started by Idle; other commands are due at once, unless a wait is pending.
bool HeadlessFrontEnd::Due(Ticks now) const {
  if (waiting_ != nullptr || next_ == script_.commands.size()) return false;
  const Command& next = script_.commands[next_];
  return next.op == Op::At ? next.at <= now : next.op != Op::Wait && next.op != Op::Until;
}

// Cuts `until` short at the next At moment, so that time does not run past it: with `until` 500
// and a moment of 300 the answer is 300.
Ticks HeadlessFrontEnd::NextMoment(Ticks until) const {
  if (waiting_ != nullptr || next_ == script_.commands.size()) return until;
  const Command& next = script_.commands[next_];
  return next.op == Op::At ? std::min(until, next.at) : until;
}

void HeadlessFrontEnd::Idle(Ticks until) {
  FlushConsole();
  // A wait that has just ended returns false, and the next command then runs in this same call,
  // without time passing in between.
  if (waiting_ != nullptr && ContinueWait(until)) return;
  if (next_ == script_.commands.size()) {
    // A recording cut short (its run was killed, or it was kept before the
    // run ended) says where it stops.
    if (std::ranges::any_of(script_.commands, [](const Command& c) { return c.op == Op::At; })) {
      std::fprintf(stderr,
                   "%s: the recording ends here, at moment %lld, with the program running\n",
                   script_.file.c_str(), static_cast<long long>(Now()));
    } else {
      std::fprintf(stderr, "%s: the script ended while the program was still running\n",
                   script_.file.c_str());
    }
    throw ProgramExit{kExitScriptEnded};
  }
  if (const Command& next = script_.commands[next_]; next.op == Op::At) {
    // False means that the moment is exactly now; otherwise time has moved and a later call tries
    // again.
    if (!WaitForMoment(next, until)) RunAtGroup();
    return;
  }
  const Command& command = script_.commands[next_++];
  // Modifiers of a key are held until the next command.
  SetShiftFlags(0);
  Run(command);
  if (command.op == Op::Wait || command.op == Op::Until) {
    // This points into script_.commands, so that list must not change while a wait is pending.
    waiting_ = &command;
    deadline_ = Now() + MillisecondsToTicks(command.ms);
    // Tried at once: an Until whose text is already on the screen, or a wait of 0 ms, ends here
    // without moving the clock.
    ContinueWait(until);
  }
}

// Returns true when it let time pass and the wait may go on, false when the wait is over. An Until
// that runs out of time throws instead.
bool HeadlessFrontEnd::ContinueWait(Ticks until) {
  const Command& command = *waiting_;
  const Ticks now = Now();
  // The screen is checked before the deadline, so text that appears just at the deadline still
  // counts.
  if (command.op == Op::Until && TextScreenShows(command.text)) {
    waiting_ = nullptr;
    return false;
  }
  if (now >= deadline_) {
    waiting_ = nullptr;
    if (command.op == Op::Until) {
      Fail(command,
           "until: \"" + command.text + "\" did not appear within " + std::to_string(command.ms) +
               " ms",
           true);
    }
    return false;
  }
  // While the program holds off the timer interrupt, time still passes.
  const Ticks next = until > now ? until : now + TimerPeriod();
  // Stopping at the deadline keeps a long step from stretching the wait. With now 100, `until` 400
  // and deadline 250, the clock is moved to 250.
  AdvanceVirtualTime(std::min(next, deadline_));
  return true;
}

// Returns true after moving time closer and false at the exact moment. For a moment of 1000, a
// call at 900 with `until` 950 moves to 950, a call at 1000 returns false, and one at 1001 fails,
// since the input would come too late to repeat the run.
bool HeadlessFrontEnd::WaitForMoment(const Command& at, Ticks until) {
  const Ticks now = Now();
  if (now > at.at) {
    Fail(at,
         "out of step: the program is at moment " + std::to_string(now) +
             ", past the one given here",
         false);
  }
  if (now == at.at) return false;
  const Ticks next = until > now ? until : now + TimerPeriod();
  AdvanceVirtualTime(std::min(next, at.at));
  return true;
}

// Plays the At command's whole group without advancing time itself, so all of its input and checks
// belong to one moment. The group ends at the first command that InAtGroup refuses.
void HeadlessFrontEnd::RunAtGroup() {
  const Command& at = script_.commands[next_++];
  while (next_ < script_.commands.size() && InAtGroup(script_.commands[next_].op)) {
    const Command& command = script_.commands[next_++];
    switch (command.op) {
      case Op::Keys:
        for (const NamedKey& key : command.keys) {
          // A full buffer ends the run here, while Run only warns: a replay that lost a key could
          // no longer follow the recording. Unlike Run, this leaves the shift flags alone.
          if (!PushKey(key.word)) {
            Fail(command,
                 "out of step: the keyboard buffer is full at moment " + std::to_string(at.at),
                 true);
          }
        }
        break;
      case Op::Check:
        // The order within the group matters: the fingerprint is taken after the commands listed
        // before the check have been applied.
        if (RunFingerprint() != command.check) {
          Fail(command,
               "out of step at moment " + std::to_string(at.at) +
                   ": the program's screen or state differs from the recording's",
               true);
        }
        break;
      default:
        Run(command);
        break;
    }
  }
}

void HeadlessFrontEnd::Run(const Command& command) {
  switch (command.op) {
    case Op::Keys:
      for (const NamedKey& key : command.keys) {
        // The remaining keys are still tried after one is lost.
        if (!PushKey(key.word)) {
          std::fprintf(stderr, "%s:%d: the keyboard buffer is full; a key was lost\n",
                       script_.file.c_str(), command.line);
        }
      }
      // The last key's modifiers stay set after the loop, so the command must hold at least one
      // key.
      SetShiftFlags(ShiftFlagsFor(command.keys.back().mods));
      break;
    case Op::Mouse:
      SetMousePosition(command.x, command.y);
      break;
    case Op::Down:
      // Adds to the buttons already held: with 1 down, pressing 2 gives 3.
      SetMouseButtons(static_cast<std::uint16_t>(Machine().mouse.buttons | command.button));
      break;
    case Op::Up:
      // Clears only this button's bits: releasing 1 from 3 leaves 2.
      SetMouseButtons(static_cast<std::uint16_t>(Machine().mouse.buttons & ~command.button));
      break;
    case Op::Screenshot: {
      std::string error;
      const MediaModule* const media = Media(error);
      // Fail throws, so `media` is not null when it is used below.
      if (media == nullptr) Fail(command, "screenshot: " + error, false);
      if (!media->write_png(command.text, RenderVideo())) {
        Fail(command, "screenshot: cannot write " + command.text, false);
      }
      break;
    }
    case Op::Dump: {
      std::string error;
      if (!WriteDump(command.text, error)) Fail(command, "dump: " + error, false);
      break;
    }
    case Op::Expect:
      if (!TextScreenShows(command.text)) {
        Fail(command, "expect: \"" + command.text + "\" is not on the screen", true);
      }
      break;
    case Op::Shift:
      // Shift and Buttons carry the complete new state in `button`, replacing what was set before
      // instead of adding to it.
      SetShiftFlags(static_cast<std::uint8_t>(command.button));
      break;
    case Op::Buttons:
      SetMouseButtons(command.button);
      break;
    case Op::Quit:
      // For Quit, `at` is not a moment in time but the number handed to RequestQuit with the
      // reason.
      RequestQuit(command.signal ? QuitReason::Signal : QuitReason::Close,
                  static_cast<int>(command.at));
      break;
    case Op::Break:
      RequestBreak();
      break;
    // Nothing to do here: Idle starts the two waits after this returns, and RunAtGroup handles At
    // and Check itself.
    case Op::Wait:
    case Op::Until:
    case Op::At:
    case Op::Check:
      break;
  }
}

// Does not return. Callers depend on that, both to skip the code that follows and to end the
// program with kExitExpectFailed.
void HeadlessFrontEnd::Fail(const Command& command, const std::string& what, bool show_screen) {
  std::fprintf(stderr, "%s:%d: %s\n", script_.file.c_str(), command.line, what.c_str());
  if (show_screen) PrintScreen();
  throw ProgramExit{kExitExpectFailed};
}

}  // namespace pc::headless
