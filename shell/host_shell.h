// The host shell: a resident menu program that may have started us. It
// answers interrupt 60h and hands over a settings block with the display,
// sound and mouse choices; both programs read it, the calculator also
// marks it as prepared.
#pragma once

#include <cstdint>

namespace shell {

// Bytes of the settings block.
inline constexpr std::uint16_t kBlockCardType = 2;
inline constexpr std::uint16_t kBlockCalcByte3 = 3;
inline constexpr std::uint16_t kBlockCalcByte4 = 4;
inline constexpr std::uint16_t kBlockFlags = 6;

// Bits of the flags byte.
inline constexpr std::uint8_t kFlagSoundOff = 0x02;
inline constexpr std::uint8_t kFlagMouseOff = 0x04;
inline constexpr std::uint8_t kFlagPrepared = 0x10;

// Forgets a detected shell.
void ResetShell();

// The game's detection: a null vector means absent, then the nine bytes of
// the signature (with its zero byte) must match. Returns present.
bool ShellDetect();
bool ShellPresent();
// Low four bits of byte 2: 1 or 2 CGA, 3 or 4 EGA; 0 without a shell.
std::uint8_t ShellCardType();
bool ShellSoundAllowed();
bool ShellMouseAllowed();

// The calculator's detection: eight bytes of the signature, and a block not
// yet prepared gets bit 4 of byte 6 set, byte 3 = 0, byte 2 = A0h if it was
// 0, byte 4 = 4. Returns present.
bool ShellDetectAndPrepare();
bool ShellMouseOff();

}  // namespace shell
