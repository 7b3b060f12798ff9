// The interval timer at 40h-43h: channel 0 drives interrupt 8, channel 2 the speaker.
#include "platform/devices/ports.h"
#include "platform/machine/internal.h"
#include "platform/machine/port_bus.h"

namespace pc {
namespace {

// Port writes and reads are routed here to the shared per-channel state in Machine().pit. A
// control write sets how many bytes make up a divisor and which comes first; data writes then
// assemble the divisor, and a completed one restarts the timer schedule or is sent on as a speaker
// event. Reads work the current count out from the clock, so nothing counts down.
constexpr std::uint16_t kTimerData = 0x40;  // 40h-42h: channels 0-2
constexpr std::uint16_t kTimerControl = 0x43;
constexpr int kTimerChannels = 3;

void PitControl(std::uint8_t value) {
  const int number = value >> 6;
  if (number == 3) {
    return;  // read-back command: counts are not latched here
  }
  const auto access = static_cast<std::uint8_t>(value >> 4 & 3);
  if (access == 0) {
    return;  // counter latch command
  }
  Pit::Channel& channel = Machine().pit.channel[number];
  channel.access = access;
  channel.mode = static_cast<std::uint8_t>(value >> 1 & 7);
  channel.high_next = access == 2;
}

void DivisorLoaded(int number) {
  Pit::Channel& channel = Machine().pit.channel[number];
  // Counts completed divisors, not bytes: a low/high pair adds one.
  ++channel.writes;
  if (number == 0) {
    RescheduleTimer();
  } else if (number == 2) {
    EmitSound({.kind = SoundEvent::Kind::SpeakerDivisor,
               .a = static_cast<std::uint16_t>(channel.divisor & 0xFFFF)});
  }
}

void PitData(int number, std::uint8_t value) {
  Pit::Channel& channel = Machine().pit.channel[number];
  std::uint32_t divisor = 0;
  switch (channel.access) {
    case 1:
      divisor = value;
      break;
    case 2:
      divisor = std::uint32_t{value} << 8;
      break;
    default:
      if (!channel.high_next) {
        channel.pending = value;
        channel.high_next = true;
        return;
      }
      // Low byte A9h, then high byte 04h, gives 04A9h = 1193.
      divisor = std::uint32_t{value} << 8 | channel.pending;
      channel.high_next = false;
      break;
  }
  // Zero stands for 65536, which also keeps the modulo in PitRead from dividing by zero.
  channel.divisor = divisor == 0 ? 65536 : divisor;
  DivisorLoaded(number);
}

std::uint8_t PitRead(int number) {
  // The count of a channel running at its divisor since power-on.
  Pit::Channel& channel = Machine().pit.channel[number];
  // With divisor 1000 and clock 2300 the count is 1000 - 300 = 700; it runs from the divisor down
  // to 1.
  const auto count = static_cast<std::uint32_t>(channel.divisor - Now() % channel.divisor);
  channel.high_next = !channel.high_next;
  return static_cast<std::uint8_t>(channel.high_next ? count : count >> 8);
}

std::uint8_t TimerRead(std::uint16_t port) { return PitRead(port - kTimerData); }
void TimerWrite(std::uint16_t port, std::uint8_t value) { PitData(port - kTimerData, value); }
void TimerControlWrite(std::uint16_t, std::uint8_t value) { PitControl(value); }

}  // namespace

void InstallTimerPorts() {
  for (int n = 0; n < kTimerChannels; ++n) {
    InstallPort(static_cast<std::uint16_t>(kTimerData + n), TimerRead, TimerWrite);
  }
  InstallPort(kTimerControl, nullptr, TimerControlWrite);
}

}  // namespace pc
