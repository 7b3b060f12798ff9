// The game's answer to DOS critical errors (vector 24h): a prompt drawn over
// the graphics screen that asks the player how to go on.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace game {

// The prompt's answers, as DOS takes them back in AL.
inline constexpr std::uint8_t kCriticalIgnore = 0;
inline constexpr std::uint8_t kCriticalRetry = 1;
inline constexpr std::uint8_t kCriticalAbort = 2;
inline constexpr std::uint8_t kCriticalFail = 3;

// The prompt's two forms: Abort or Retry, Ignore or Retry.
inline constexpr int kAbortRetry = 0;
inline constexpr int kIgnoreRetry = 1;

// AH bit 7 of a critical error: a character device, not a disk.
inline constexpr std::uint8_t kCriticalOnDevice = 0x80;

struct CriticalState {
  pc::FarPtr previous_handler{};
};

CriticalState& Critical();
void ResetCritical();

// Puts the handler on vector 24h, keeping the one it replaces.
void InstallCriticalErrorHandler();
// DOS's call: AH bit 7 for a device, AL the drive, DI the error code; the
// answer goes back in AL. Before the graphics mode is on the program's
// earlier handling applies, which fails the call where there is none.
void CriticalErrorHandler(pc::Regs& regs);
// Shows the text with the keys of its form and waits for one of them: 1 for
// R, 0 for I, 2 for A.
std::uint8_t CriticalErrorPrompt(std::string_view text, int mode);

}  // namespace game
