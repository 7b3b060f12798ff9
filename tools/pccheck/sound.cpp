/*
 * Plays two half-second test sounds by writing to the hardware ports, one with the PC's timer and
 * speaker, the other with an FM chip at port 388h. Both busy-wait until the note ends, so the
 * caller is held up meanwhile. The FM note is preceded by a check that a chip responds.
 */
#include "tools/pccheck/sound.h"

#include <cstdint>
#include <utility>

#include "platform/machine.h"

namespace pccheck {
namespace {

constexpr std::uint32_t kTimerClock = 1193182;
constexpr std::uint32_t kToneHz = 440;
constexpr std::int64_t kNoteMs = 500;

// The register number goes out before its value. The reads only pass time, as the chip needs a
// short pause after the number and a longer one after the value.
void FmWrite(std::uint8_t reg, std::uint8_t value) {
  pc::Out(0x388, reg);
  for (int i = 0; i < 6; ++i) pc::In(0x388);
  pc::Out(0x389, value);
  for (int i = 0; i < 35; ++i) pc::In(0x388);
}

// Starts timer 1 one step from overflow and looks for its flags: the top three status bits must go
// from 000 to 110. The timers are reset before and after, so an old flag cannot count.
bool FmCardAnswers() {
  FmWrite(0x04, 0x60);
  FmWrite(0x04, 0x80);
  const std::uint8_t before = pc::In(0x388);
  FmWrite(0x02, 0xFF);
  FmWrite(0x04, 0x21);
  pc::BusyWait(pc::MillisecondsToTicks(1));
  const std::uint8_t after = pc::In(0x388);
  FmWrite(0x04, 0x60);
  FmWrite(0x04, 0x80);
  return (before & 0xE0) == 0x00 && (after & 0xE0) == 0xC0;
}

}  // namespace

void PlaySpeakerTone() {
  // 1193182 / 440 is cut to 2711, or 0A97h, sent as 97h then 0Ah.
  const auto divisor = static_cast<std::uint16_t>(kTimerClock / kToneHz);
  pc::Out(0x43, 0xB6);
  pc::Out(0x42, static_cast<std::uint8_t>(divisor));
  pc::Out(0x42, static_cast<std::uint8_t>(divisor >> 8));
  // Bits 0 and 1 join the timer to the speaker; the other bits of the port are kept.
  pc::Out(0x61, static_cast<std::uint8_t>(pc::In(0x61) | 0x03));
  pc::BusyWait(pc::MillisecondsToTicks(kNoteMs));
  pc::Out(0x61, static_cast<std::uint8_t>(pc::In(0x61) & ~0x03));
}

void PlayFmNote() {
  if (!FmCardAnswers()) return;
  // A plain sine on the carrier: the modulator is silent.
  constexpr std::pair<std::uint8_t, std::uint8_t> kNote[] = {
      {0x01, 0x20}, {0x20, 0x01}, {0x23, 0x01}, {0x40, 0x3F}, {0x43, 0x00},
      {0x60, 0xF0}, {0x63, 0xF0}, {0x80, 0x77}, {0x83, 0x77}, {0xE0, 0x00},
      {0xE3, 0x00}, {0xC0, 0x00}, {0xA0, 0x44}, {0xB0, 0x32},  // F-number 244h in block 4: 440 Hz,
                                                               // key on
  };
  // Key on is the last pair, so the note starts with its settings in place.
  for (const auto& [reg, value] : kNote) FmWrite(reg, value);
  pc::BusyWait(pc::MillisecondsToTicks(kNoteMs));
  FmWrite(0xB0, 0x12);  // key off, same block and F-number
}

}  // namespace pccheck
