// The front end without devices: the user's input comes from a script, the
// screen goes to PNG and text files on request, time is virtual.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/headless/script.h"
#include "platform/machine.h"

namespace pc::headless {

// Carries out the script while the program is halted. Commands that take no
// time run one per halt, so the program runs until its next halt between
// two of them; `wait` and `until` move virtual time on to each next timer
// interrupt and let the program run after each. The lines that follow an `at`
// (a recording's) are carried out together, at the halt of that moment. A
// failed `expect`, `until` or `check` ends the run with status 2, the end of
// the script with status 3.
class HeadlessFrontEnd final : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(Script script);

  void Idle(Ticks until) override;
  void Refresh() override;

  // For a replay in real time: whether the next command is for now (not for
  // a later moment, not a wait), and whether the script is done.
  bool Due(Ticks now) const;
  // The moment time may move on to: `until`, or the next `at` before it.
  Ticks NextMoment(Ticks until) const;
  bool Ended() const { return waiting_ == nullptr && next_ == script_.commands.size(); }

 private:
  // Moves time on within a `wait` or `until`; false once it is over.
  bool ContinueWait(Ticks until);
  // Moves time on towards the moment of the `at` line next; false once there.
  bool WaitForMoment(const Command& at, Ticks until);
  // Hands over the input of the `at` line next, all at this halt.
  void RunAtGroup();
  void Run(const Command& command);
  [[noreturn]] void Fail(const Command& command, const std::string& what, bool show_screen);

  Script script_;
  std::size_t next_ = 0;
  const Command* waiting_ = nullptr;
  Ticks deadline_ = 0;
};

}  // namespace pc::headless
