// The interrupt vectors the programs and the stand-in PC use, by number.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr std::uint8_t kTimerVector = 0x08;          // IRQ 0, the interval timer
inline constexpr std::uint8_t kVideoVector = 0x10;          // BIOS video services
inline constexpr std::uint8_t kKeyboardVector = 0x16;       // BIOS keyboard services
inline constexpr std::uint8_t kUserTickVector = 0x1C;       // called by the BIOS tick
inline constexpr std::uint8_t kCtrlCVector = 0x23;          // DOS Ctrl-C handler
inline constexpr std::uint8_t kCriticalErrorVector = 0x24;  // DOS critical-error handler
inline constexpr std::uint8_t kMouseVector = 0x33;          // the mouse driver
inline constexpr std::uint8_t kShellVector = 0x60;          // the host shell

}  // namespace pc
