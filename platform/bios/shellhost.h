// The host shell's stand-in: when the environment variable VISTREL_SHELL
// names a settings file (the signature "DravLund", a zero byte, then the
// 16-byte settings block), the signature and block are put into memory and
// interrupt 60h answers function 2 (ES:BX = signature) and function 0
// (ES:BX = block). Without such a file the vector stays null; anything but a
// regular file (a FIFO, a device) is no such file and is opened without
// waiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/types.h"
#include "platform/vectors.h"

namespace pc {

inline constexpr std::uint16_t kShellSeg = 0x9F00;
inline constexpr FarPtr kShellSignature{kShellSeg, 0x0000};
inline constexpr FarPtr kShellBlock{kShellSeg, 0x0010};
inline constexpr std::size_t kShellSignatureSize = 9;
inline constexpr std::size_t kShellBlockSize = 16;

// Called by the runner after pc::Reset. A relative path is taken from
// `started_in`, the directory the program was started in.
void InstallShellStandIn(std::string_view started_in);
// Writes the settings block back to its file when the program changed it.
void SyncShellBlock();

}  // namespace pc
