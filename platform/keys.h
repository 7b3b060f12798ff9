// Keys as a program reads them from the BIOS keyboard service (interrupt
// 16h): one word per key, scan code x 256 + character, the character 0 for
// a key that types none. Here are the words the programs look for, the two
// halves of a word, and the bits of the shift-flag byte (0040:0017).
#pragma once

#include <cstdint>

namespace pc {

inline constexpr std::uint16_t kKeyEsc = 0x011B;
inline constexpr std::uint16_t kKeyEnter = 0x1C0D;
inline constexpr std::uint16_t kKeyCtrlEnter = 0x1C0A;  // a line feed
inline constexpr std::uint16_t kKeyTab = 0x0F09;
inline constexpr std::uint16_t kKeyShiftTab = 0x0F00;
inline constexpr std::uint16_t kKeyBackspace = 0x0E08;
inline constexpr std::uint16_t kKeySpace = 0x3920;

inline constexpr std::uint16_t kKeyF1 = 0x3B00;
inline constexpr std::uint16_t kKeyF2 = 0x3C00;
inline constexpr std::uint16_t kKeyF3 = 0x3D00;
inline constexpr std::uint16_t kKeyF4 = 0x3E00;
inline constexpr std::uint16_t kKeyF5 = 0x3F00;
inline constexpr std::uint16_t kKeyF6 = 0x4000;
inline constexpr std::uint16_t kKeyF7 = 0x4100;
inline constexpr std::uint16_t kKeyF8 = 0x4200;
inline constexpr std::uint16_t kKeyF9 = 0x4300;
inline constexpr std::uint16_t kKeyF10 = 0x4400;

inline constexpr std::uint16_t kKeyUp = 0x4800;
inline constexpr std::uint16_t kKeyDown = 0x5000;
inline constexpr std::uint16_t kKeyLeft = 0x4B00;
inline constexpr std::uint16_t kKeyRight = 0x4D00;
inline constexpr std::uint16_t kKeyHome = 0x4700;
inline constexpr std::uint16_t kKeyEnd = 0x4F00;
inline constexpr std::uint16_t kKeyPgUp = 0x4900;
inline constexpr std::uint16_t kKeyPgDn = 0x5100;
inline constexpr std::uint16_t kKeyIns = 0x5200;
inline constexpr std::uint16_t kKeyDel = 0x5300;
inline constexpr std::uint16_t kKeyCtrlLeft = 0x7300;
inline constexpr std::uint16_t kKeyCtrlRight = 0x7400;

// Alt with a letter gives the letter key's scan code and no character.
inline constexpr std::uint16_t kKeyAltC = 0x2E00;
inline constexpr std::uint16_t kKeyAltL = 0x2600;
inline constexpr std::uint16_t kKeyAltS = 0x1F00;

// The text UI sets bit 15 of a key it read while Ctrl and Alt were both held.
inline constexpr std::uint16_t kKeyCtrlAltBit = 0x8000;

// The two halves of a key word.
constexpr std::uint8_t ScanCode(std::uint16_t word) { return static_cast<std::uint8_t>(word >> 8); }
constexpr std::uint8_t KeyChar(std::uint16_t word) {
  return static_cast<std::uint8_t>(word & 0xFF);
}

// Bits of the BIOS shift-flag byte (0040:0017).
inline constexpr std::uint8_t kShiftFlagRightShift = 0x01;
inline constexpr std::uint8_t kShiftFlagLeftShift = 0x02;
inline constexpr std::uint8_t kShiftFlagCtrl = 0x04;
inline constexpr std::uint8_t kShiftFlagAlt = 0x08;
inline constexpr std::uint8_t kShiftFlagNumLock = 0x20;
inline constexpr std::uint8_t kShiftFlagCapsLock = 0x40;

}  // namespace pc
