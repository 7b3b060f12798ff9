#include "platform/host/replay_front_end.h"

#include <utility>

#include "platform/keys.h"
#include "platform/program.h"

namespace pc {
namespace {

constexpr std::uint8_t kAsciiSpace = 0x20;

}  // namespace

ReplayFrontEnd::ReplayFrontEnd(std::unique_ptr<FrontEnd> shown, headless::Script recording)
    : shown_(std::move(shown)), replay_(std::move(recording)) {
  SetInputListener([this](const HostInput& input) { return Steer(input); });
}

ReplayFrontEnd::~ReplayFrontEnd() { SetInputListener(nullptr); }

void ReplayFrontEnd::Idle(Ticks until) {
  // The recording's input is handed over at its moment; time moves on to the
  // next moment once the host's clock (at the replay's speed) is there.
  const Ticks next = replay_.NextMoment(until);
  const auto due = [&] {
    return !replay_.Ended() && !paused_ && (replay_.Due(Now()) || HostTime() >= next);
  };
  if (!due()) {
    // At its end the replay stands still on its last screen until Esc.
    if (replay_.Ended()) SetClockRate(0);
    showing_ = true;
    shown_->Idle(next);
    showing_ = false;
  }
  if (due()) replay_.Idle(until);
}

bool ReplayFrontEnd::Steer(const HostInput& input) {
  if (!showing_) return true;  // the recording's own
  if (input.kind == HostInput::Kind::Quit) throw ProgramExit{input.a != 0 ? input.b : 0};
  if (input.kind != HostInput::Kind::Key) return false;
  const auto word = static_cast<std::uint16_t>(input.a);
  const auto ascii = static_cast<std::uint8_t>(word & 0xFF);
  if (word == kKeyEsc) throw ProgramExit{0};
  if (ascii == kAsciiSpace) {
    paused_ = !paused_;
  } else if (ascii == '1' || ascii == '2' || ascii == '4' || ascii == '8') {
    rate_ = ascii - '0';
  }
  if (!replay_.Ended()) SetClockRate(paused_ ? 0 : rate_);
  return false;
}

}  // namespace pc
