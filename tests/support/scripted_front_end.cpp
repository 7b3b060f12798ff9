#include "support/scripted_front_end.h"

#include <stdexcept>
#include <utility>

namespace testsupport {

namespace {

// Halts with no step left before a test counts as hung; a game left to play
// on its own for a while stays far below it.
constexpr long kPatience = 1'000'000;

}  // namespace

ScriptedFrontEnd& ScriptedFrontEnd::Then(Step step) {
  steps_.push_back({0, std::move(step)});
  return *this;
}

ScriptedFrontEnd& ScriptedFrontEnd::Key(std::uint16_t key_word) {
  return Then([key_word] { pc::PushKey(key_word); });
}

ScriptedFrontEnd& ScriptedFrontEnd::Buttons(std::uint16_t buttons) {
  return Then([buttons] { pc::SetMouseButtons(buttons); });
}

ScriptedFrontEnd& ScriptedFrontEnd::Click(std::uint16_t buttons) {
  return Buttons(buttons).Buttons(0);
}

ScriptedFrontEnd& ScriptedFrontEnd::Pause(int interrupts) {
  if (interrupts > 0) steps_.push_back({interrupts, {}});
  return *this;
}

void ScriptedFrontEnd::Idle(pc::Ticks until) {
  ++idles;
  if (steps_.empty()) {
    if (++starved_ > kPatience) {
      throw std::runtime_error("the code under test waits for input the test never gives");
    }
    pc::AdvanceVirtualTime(until);
    return;
  }
  if (steps_.front().interrupts > 0) {
    pc::AdvanceVirtualTime(until);
    if (--steps_.front().interrupts > 0) return;
    steps_.pop_front();
    if (steps_.empty() || steps_.front().interrupts > 0) return;
  }
  // Taken off first: a step may queue more.
  const Step step = std::move(steps_.front().step);
  steps_.pop_front();
  step();
}

}  // namespace testsupport
