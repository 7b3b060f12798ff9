// A front end for unit tests: input the test queues, played while the code
// under test halts.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/machine.h"

namespace testsupport {

// Each halt takes the next step of the queue. An input step (a key, mouse
// buttons, a callback) happens at once and ends the halt, as input wakes a
// halted PC. A pause lets emulated time run on to the next timer interrupt,
// one halt for each interrupt; the input step after it comes at its last
// halt, once the time has passed. With no step left, time runs on; code that
// keeps waiting for input the test never gives fails the test instead of
// hanging it.
class ScriptedFrontEnd : public pc::FrontEnd {
 public:
  using Step = std::function<void()>;

  ScriptedFrontEnd() = default;
  ScriptedFrontEnd(const ScriptedFrontEnd&) = delete;
  ScriptedFrontEnd& operator=(const ScriptedFrontEnd&) = delete;

  ScriptedFrontEnd& Then(Step step);
  ScriptedFrontEnd& Key(std::uint16_t key_word);
  ScriptedFrontEnd& Buttons(std::uint16_t buttons);
  // The buttons pressed at one halt and let go at the next.
  ScriptedFrontEnd& Click(std::uint16_t buttons);
  ScriptedFrontEnd& Pause(int interrupts);

  // Whether every step was taken.
  bool Done() const { return steps_.empty(); }
  // Drops the steps left.
  void Clear() { steps_.clear(); }

  void Idle(pc::Ticks until) override;

  long idles = 0;  // halts so far

 private:
  // A pause (interrupts > 0) or an input step.
  struct Entry {
    int interrupts = 0;
    Step step;
  };
  std::deque<Entry> steps_;
  long starved_ = 0;  // halts with no step left
};

}  // namespace testsupport
