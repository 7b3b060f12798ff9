// The time of day, from the BIOS tick count as DOS reads it.
#include "platform/dos.h"
#include "platform/machine.h"

namespace pc::dos {
namespace {

// One BIOS tick is 65536 periods of the timer's input clock.
constexpr std::uint64_t kTickPeriods = 65536;
constexpr std::uint64_t kHundredthsPerDay = 24 * 60 * 60 * 100;

}  // namespace

Time GetTime() {
  const std::uint64_t ticks = PeekD(kBiosDataSeg, kBdaTickCount);
  const std::uint64_t hundredths =
      ticks * kTickPeriods * 100 / static_cast<std::uint64_t>(kTimerClockHz) % kHundredthsPerDay;
  return Time{static_cast<std::uint8_t>(hundredths / 360000),
              static_cast<std::uint8_t>(hundredths / 6000 % 60),
              static_cast<std::uint8_t>(hundredths / 100 % 60),
              static_cast<std::uint8_t>(hundredths % 100)};
}

}  // namespace pc::dos
