// Port 61h: the speaker's gate bits.
#include "platform/devices/ports.h"
#include "platform/machine/internal.h"
#include "platform/machine/port_bus.h"

namespace pc {
namespace {

// Keeps the last byte written to the port and emits a sound event when either gate bit changes.
// Reads return the whole byte, so programs can alter single bits.
constexpr std::uint16_t kSpeakerPort = 0x61;
constexpr std::uint8_t kGateBits = 3;

std::uint8_t SpeakerRead(std::uint16_t) { return Machine().speaker.value; }

void SpeakerWrite(std::uint16_t, std::uint8_t value) {
  SpeakerGate& speaker = Machine().speaker;
  // Writing 0x4B over 0x03 leaves both gate bits set and emits nothing.
  const bool changed = ((speaker.value ^ value) & kGateBits) != 0;
  speaker.value = value;
  if (changed) {
    EmitSound({.kind = SoundEvent::Kind::SpeakerGate,
               .a = static_cast<std::uint16_t>(value & kGateBits)});
  }
}

}  // namespace

void InstallSpeakerPorts() { InstallPort(kSpeakerPort, SpeakerRead, SpeakerWrite); }

}  // namespace pc
